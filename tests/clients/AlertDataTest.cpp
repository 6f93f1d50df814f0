#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XPathText.h"
#include "clients/AlertData.h"

namespace pellar {
namespace {

using test::textAt;

// Where the start tag of each element first appears; -1 for a missing one.
std::vector<long> tagPositions(const std::u16string &xml, const std::vector<std::u16string> &names) {
    std::vector<long> positions;
    for (const auto &name : names) {
        long found = -1;
        for (const char16_t *end : {u">", u"/", u" "}) {
            const auto at = xml.find(u"<" + name + end);
            if (at != std::u16string::npos && (found < 0 || static_cast<long>(at) < found)) {
                found = static_cast<long>(at);
            }
        }
        positions.push_back(found);
    }
    return positions;
}

TEST(AlertDataTest, DefaultAlertWritesEveryElementInTheContainersOrder) {
    const std::u16string xml = AlertData().toXMLString();
    const std::vector<std::u16string> order = {
        u"AlertData", u"showIcon",   u"iconType",        u"titleText",
        u"alertText", u"isModal",    u"onActionMessage", u"context",
        u"okText",    u"cancelText", u"visibilityState", u"ActionReceiverClientInfo",
        u"id",        u"version",    u"instanceId"};
    const auto positions = tagPositions(xml, order);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        ASSERT_GE(positions[i], 0) << "missing element";
        if (i > 0) {
            EXPECT_LT(positions[i - 1], positions[i]);
        }
    }
    EXPECT_EQ(textAt(xml, u"/AlertData/showIcon"), u"false");
    EXPECT_EQ(textAt(xml, u"/AlertData/iconType"), u"panel");
    EXPECT_EQ(textAt(xml, u"/AlertData/isModal"), u"false");
    EXPECT_EQ(textAt(xml, u"/AlertData/visibilityState"), u"no_network");
    for (const char16_t *empty :
         {u"/AlertData/titleText", u"/AlertData/alertText", u"/AlertData/onActionMessage", u"/AlertData/context",
          u"/AlertData/okText", u"/AlertData/cancelText", u"/AlertData/ActionReceiverClientInfo/id",
          u"/AlertData/ActionReceiverClientInfo/version", u"/AlertData/ActionReceiverClientInfo/instanceId"}) {
        EXPECT_EQ(textAt(xml, empty), u"") << std::string(empty, empty + std::char_traits<char16_t>::length(empty));
    }
}

TEST(AlertDataTest, FilledAlertCarriesItsTextsEscapedAndReadableBack) {
    AlertData alert;
    alert.showIcon = true;
    alert.iconType = AlertIconType::Warn;
    alert.isModal = true;
    alert.titleText = u"No <network> & no luck";
    alert.alertText = u"Try again";
    alert.onActionMessage = u"NoInternetScrimClick";
    alert.context = u"ctx";
    alert.okText = u"OK";
    alert.cancelText = u"Cancel";
    alert.visibilityState = AlertVisibility::NoNetworkRetryAfter;
    alert.actionReceiver = {u"Pellview_BL", u"1.0", u"inst-7"};
    const std::u16string xml = alert.toXMLString();
    EXPECT_EQ(xml.find(u"No <network>"), std::u16string::npos);
    EXPECT_EQ(textAt(xml, u"/AlertData/showIcon"), u"true");
    EXPECT_EQ(textAt(xml, u"/AlertData/iconType"), u"warn");
    EXPECT_EQ(textAt(xml, u"/AlertData/isModal"), u"true");
    EXPECT_EQ(textAt(xml, u"/AlertData/titleText"), u"No <network> & no luck");
    EXPECT_EQ(textAt(xml, u"/AlertData/alertText"), u"Try again");
    EXPECT_EQ(textAt(xml, u"/AlertData/onActionMessage"), u"NoInternetScrimClick");
    EXPECT_EQ(textAt(xml, u"/AlertData/context"), u"ctx");
    EXPECT_EQ(textAt(xml, u"/AlertData/okText"), u"OK");
    EXPECT_EQ(textAt(xml, u"/AlertData/cancelText"), u"Cancel");
    EXPECT_EQ(textAt(xml, u"/AlertData/visibilityState"), u"no_network_retryafter");
    EXPECT_EQ(textAt(xml, u"/AlertData/ActionReceiverClientInfo/id"), u"Pellview_BL");
    EXPECT_EQ(textAt(xml, u"/AlertData/ActionReceiverClientInfo/version"), u"1.0");
    EXPECT_EQ(textAt(xml, u"/AlertData/ActionReceiverClientInfo/instanceId"), u"inst-7");
}

TEST(AlertDataTest, VisibilityAndIconTexts) {
    const std::pair<std::int32_t, const char16_t *> visibilities[] = {
        {0, u"modal"},       {1, u"hide_modal"}, {2, u"hide_no_network"},       {3, u"no_network"},
        {4, u"signin"},      {5, u"generic"},    {6, u"no_network_retryafter"}, {7, u"no_network"},
        {-1, u"no_network"},
    };
    for (const auto &[value, text] : visibilities) {
        EXPECT_EQ(std::u16string(alertVisibilityText(static_cast<AlertVisibility>(value))), text) << value;
    }
    const std::pair<std::int32_t, const char16_t *> icons[] = {
        {0, u"warn"}, {1, u"panel"}, {2, u"panel"}, {-1, u"panel"}};
    for (const auto &[value, text] : icons) {
        EXPECT_EQ(std::u16string(alertIconTypeText(static_cast<AlertIconType>(value))), text) << value;
    }
}

}  // namespace
}  // namespace pellar
