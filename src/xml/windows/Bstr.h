#pragma once

#include <ole2.h>
#include <string>
#include <windows.h>

namespace pellar::xmlservice {

// Owns one BSTR of the automation string functions: freed with SysFreeString when the
// owner goes. Strings go to the service through it and come back through put().
class Bstr {
public:
    Bstr() = default;
    // SysAllocString of the text, so the service sees it up to its first NUL. An
    // allocation failure throws std::bad_alloc.
    explicit Bstr(const std::u16string &text);
    ~Bstr();
    Bstr(const Bstr &) = delete;
    Bstr &operator=(const Bstr &) = delete;

    BSTR get() const { return value; }
    // Frees the current string and gives the slot that a COM out-parameter fills.
    BSTR *put();
    // Gives up ownership (for a VARIANT that takes the string over).
    BSTR release();

    // The whole string (a null BSTR reads as the empty string).
    std::u16string text() const;

private:
    BSTR value = nullptr;
};

}  // namespace pellar::xmlservice
