#pragma once

#include <string>
#include <vector>

#include "kit/document/Exchange.h"

namespace pellar::document {

// Reads the lines of one ```exchange (or ```setup) block. Each line starts with a
// keyword (launch, given, config, first, in, out, <<, log, answer); a line that starts
// with a blank continues the text of the line before it, joined without a separator,
// its blanks at both ends dropped; lines starting with "#" are comments. A line that
// fits no rule sets Exchange::error.
class ExchangeParser {
public:
    static Exchange parse(const std::vector<std::string> &lines, int firstLine);

private:
    explicit ExchangeParser(Exchange &target) : exchange(target) {}
    void readLine(const std::string &line);
    void readKeyword(const std::string &keyword, const std::string &rest);
    void readOutbound(const std::string &rest);
    void readGiven(const std::string &rest);
    void readLog(const std::string &rest);
    void fail(const std::string &why);

    Exchange &exchange;
    std::u16string *continued = nullptr;  // the text that a continuation line extends
    int lineNumber = 0;
};

}  // namespace pellar::document
