#pragma once

#include <ole2.h>
#include <string>
#include <string_view>
#include <windows.h>

namespace pellar::xmlservice {

// Owns one VARIANT: initialised empty, cleared with VariantClear when the owner goes
// (which frees a BSTR or releases an interface that it holds).
class Variant {
public:
    Variant();
    ~Variant();
    Variant(Variant &&other) noexcept;
    Variant(const Variant &) = delete;
    Variant &operator=(const Variant &) = delete;
    Variant &operator=(Variant &&) = delete;

    // A variant of type BSTR holding the text (SysAllocString; std::bad_alloc when it fails).
    static Variant fromText(const std::u16string &text);
    // A variant holding a copy of the bytes as an array of VT_UI1 (std::bad_alloc when
    // it cannot be made).
    static Variant fromBytes(std::string_view bytes);
    // A variant of type VT_BOOL.
    static Variant fromBool(bool value);
    // A variant of type VT_I4 holding the number.
    static Variant fromInt32(LONG number);

    // By value, as the COM calls that take a VARIANT argument want it; stays owned here.
    const VARIANT &get() const { return value; }
    // Clears the current value and gives the slot that a COM out-parameter fills.
    VARIANT *put();

    // The value as text: a BSTR as it is, any other type converted with
    // VariantChangeType to BSTR (raises on a failure status).
    std::u16string toText();

private:
    VARIANT value;
};

}  // namespace pellar::xmlservice
