#include "export/connection_string.h"

#include <cctype>

namespace {

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool equalsIgnoringCase(const std::string& text, size_t at, const std::string& word) {
    if (text.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
    return true;
}

// Where the value of a keyword starts after `at` (the keyword's end), skipping
// "  =  "; npos when no '=' follows.
size_t valueStart(const std::string& text, size_t at) {
    while (at < text.size() && isSpace(text[at])) ++at;
    if (at >= text.size() || text[at] != '=') return std::string::npos;
    ++at;
    while (at < text.size() && isSpace(text[at])) ++at;
    return at;
}

// The end of the value starting at `at`: a closing quote, or a space, '&' or
// the end for an unquoted value (the '&' of an address's query).
size_t valueEnd(const std::string& text, size_t at) {
    if (at < text.size() && text[at] == '\'') {
        for (size_t i = at + 1; i < text.size(); ++i) {
            if (text[i] == '\\') ++i;
            else if (text[i] == '\'') return i + 1;
        }
        return text.size();
    }
    size_t end = at;
    while (end < text.size() && !isSpace(text[end]) && text[end] != '&') ++end;
    return end;
}

std::string unquoted(const std::string& value) {
    if (value.empty() || value[0] != '\'') return value;
    std::string out;
    for (size_t i = 1; i < value.size() && value[i] != '\''; ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        out += value[i];
    }
    return out;
}

void hideKeywordValues(std::string& text) {
    static const std::string kKeyword = "password";
    for (size_t at = 0; (at = text.find_first_of("pP", at)) != std::string::npos; ++at) {
        if (!equalsIgnoringCase(text, at, kKeyword)) continue;
        const size_t start = valueStart(text, at + kKeyword.size());
        if (start == std::string::npos) continue;
        text.replace(start, valueEnd(text, start) - start, "***");
        at = start;
    }
}

// scheme://user:secret@host → scheme://user:***@host
void hideAddressPasswords(std::string& text) {
    for (size_t at = 0; (at = text.find("://", at)) != std::string::npos;) {
        at += 3;
        const size_t end = text.find_first_of("/@ \t\r\n", at);
        if (end == std::string::npos || text[end] != '@') continue;
        const size_t colon = text.find(':', at);
        if (colon == std::string::npos || colon > end) continue;
        text.replace(colon + 1, end - colon - 1, "***");
    }
}

}  // namespace

std::string WithoutPasswords(std::string text) {
    hideKeywordValues(text);
    hideAddressPasswords(text);
    return text;
}

std::optional<std::string> ConnectionOption(const std::string& connection, const std::string& keyword) {
    for (size_t at = 0; (at = connection.find(keyword, at)) != std::string::npos; at += keyword.size()) {
        if (at > 0 && !isSpace(connection[at - 1]) && connection[at - 1] != ':') continue;
        const size_t start = valueStart(connection, at + keyword.size());
        if (start == std::string::npos) continue;
        return unquoted(connection.substr(start, valueEnd(connection, start) - start));
    }
    return std::nullopt;
}
