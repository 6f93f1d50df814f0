/*
 * Moves strings between std::u16string and BSTR, with a null value meaning that nothing is owned.
 */
#include "xml/windows/Bstr.h"

#include <new>
#include <utility>

namespace pellar::xmlservice {

static_assert(sizeof(OLECHAR) == sizeof(char16_t), "OLECHAR and char16_t are both UTF-16 units");

Bstr::Bstr(const std::u16string &text) : value(SysAllocString(reinterpret_cast<const OLECHAR *>(text.c_str()))) {
    if (value == nullptr) {
        throw std::bad_alloc();
    }
}

Bstr::~Bstr() { SysFreeString(value); }

BSTR *Bstr::put() {
    // The slot is nulled as the old string is freed, so a call that fills nothing leaves no
    // dangling pointer for the destructor.
    SysFreeString(std::exchange(value, nullptr));
    return &value;
}

BSTR Bstr::release() { return std::exchange(value, nullptr); }

std::u16string Bstr::text() const {
    if (value == nullptr) {
        return {};
    }
    return std::u16string(reinterpret_cast<const char16_t *>(value), SysStringLen(value));
}

}  // namespace pellar::xmlservice
