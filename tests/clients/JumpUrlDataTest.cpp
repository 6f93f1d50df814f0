#include <string>

#include <gtest/gtest.h>

#include "clients/JumpUrlData.h"
#include "xml/XMLParser.h"

namespace pellar {
namespace {

TEST(JumpUrlDataTest, CarriesEveryFieldAsTheTextOfItsElementInOrder) {
    JumpUrlData jump;
    jump.clientId = u"client";
    jump.redirectURI = u"https://example.test/s?k=a&b<c&sso_inbound=1";
    jump.scope = u"openid,gnav";
    jump.responseType = u"token";
    jump.proxyUserName = u"user";
    jump.proxyPassword = u"secret";
    jump.errorHandlingEnabled = u"maybe";
    const std::u16string xml = jump.toXMLString();

    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(xml));
    const std::pair<const char16_t *, const std::u16string *> fields[] = {
        {u"clientId", &jump.clientId},
        {u"redirectURI", &jump.redirectURI},
        {u"scope", &jump.scope},
        {u"responseType", &jump.responseType},
        {u"proxyUserName", &jump.proxyUserName},
        {u"proxyPassword", &jump.proxyPassword},
        {u"errorHandlingEnabled", &jump.errorHandlingEnabled},
    };
    std::size_t previous = 0;
    for (const auto &[name, value] : fields) {
        std::u16string text;
        EXPECT_TRUE(parser.stringValueForXQuery(std::u16string(u"/JumpUrlData/") + name, text));
        EXPECT_EQ(text, *value);
        const std::size_t at = xml.find(std::u16string(u"<") + name);
        ASSERT_NE(at, std::u16string::npos);
        EXPECT_GT(at, previous);
        previous = at;
    }
}

TEST(JumpUrlDataTest, EmptyFieldsStillGiveTheirElements) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(JumpUrlData().toXMLString()));
    std::int32_t count = 0;
    XmlElement root;
    ASSERT_TRUE(parser.getRootNode(root));
    parser.getChildNodeList(root, &count);
    EXPECT_EQ(count, 7);
    std::u16string text = u"unset";
    EXPECT_TRUE(parser.stringValueForXQuery(u"/JumpUrlData/errorHandlingEnabled", text));
    EXPECT_EQ(text, u"");
}

}  // namespace
}  // namespace pellar
