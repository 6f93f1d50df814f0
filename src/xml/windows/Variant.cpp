/*
 * Wraps the COM calls that fill, convert and free a VARIANT, so that the value has one owner at a
 * time. The factories set the type tag together with the matching member, because VariantClear
 * picks what to free by the tag; put lends the slot to a COM call and toText reads the result.
 */
#include "xml/windows/Variant.h"

#include <cstring>
#include <new>

#include "xml/windows/Bstr.h"
#include "xml/windows/ComStatus.h"

namespace pellar::xmlservice {

Variant::Variant() { VariantInit(&value); }

// The source is reset to empty after the copy; otherwise both destructors would free the same BSTR
// or array.
Variant::Variant(Variant &&other) noexcept : value(other.value) { VariantInit(&other.value); }

Variant::~Variant() { VariantClear(&value); }

Variant Variant::fromText(const std::u16string &text) {
    Bstr string(text);
    Variant result;
    result.value.vt = VT_BSTR;
    result.value.bstrVal = string.release();
    return result;
}

Variant Variant::fromBytes(std::string_view bytes) {
    SAFEARRAY *array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    if (array == nullptr) {
        throw std::bad_alloc();
    }
    Variant result;
    result.value.vt = VT_ARRAY | VT_UI1;
    result.value.parray = array;  // destroyed with the variant from here on
    void *data = nullptr;
    raiseIfFailed(SafeArrayAccessData(array, &data));
    if (!bytes.empty()) {
        std::memcpy(data, bytes.data(), bytes.size());
    }
    // A locked array cannot be destroyed, so the lock must go before the variant is handed out.
    SafeArrayUnaccessData(array);
    return result;
}

Variant Variant::fromBool(bool truth) {
    Variant result;
    result.value.vt = VT_BOOL;
    result.value.boolVal = truth ? VARIANT_TRUE : VARIANT_FALSE;
    return result;
}

Variant Variant::fromInt32(LONG number) {
    Variant result;
    result.value.vt = VT_I4;
    result.value.lVal = number;
    return result;
}

VARIANT *Variant::put() {
    // A COM call overwrites the slot without freeing what it held.
    VariantClear(&value);
    return &value;
}

std::u16string Variant::toText() {
    if (value.vt != VT_BSTR) {
        raiseIfFailed(VariantChangeType(&value, &value, 0, VT_BSTR));
    }
    const BSTR string = value.bstrVal;
    if (string == nullptr) {
        return {};
    }
    // Taking the stored length keeps NULs inside the text.
    return std::u16string(reinterpret_cast<const char16_t *>(string), SysStringLen(string));
}

}  // namespace pellar::xmlservice
