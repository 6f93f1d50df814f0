#pragma once

#include <unknwn.h>
#include <utility>
#include <windows.h>

namespace pellar::xmlservice {

// Owns one reference to a COM interface. Copying adds a reference, moving hands it
// over, destruction releases it; put() gives the slot that a COM out-parameter fills.
template <typename Interface>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr &other) : pointer(other.pointer) { addRef(); }
    ComPtr(ComPtr &&other) noexcept : pointer(std::exchange(other.pointer, nullptr)) {}
    ~ComPtr() { release(); }

    ComPtr &operator=(ComPtr other) noexcept {
        std::swap(pointer, other.pointer);
        return *this;
    }

    // Takes over a reference that the caller already holds.
    static ComPtr attach(Interface *owned) {
        ComPtr result;
        result.pointer = owned;
        return result;
    }

    Interface *get() const { return pointer; }
    Interface *operator->() const { return pointer; }
    explicit operator bool() const { return pointer != nullptr; }

    // Drops the current reference and gives the slot for a new one.
    Interface **put() {
        release();
        return &pointer;
    }

    void reset() { release(); }

    // Hands the reference over to the caller.
    Interface *detach() { return std::exchange(pointer, nullptr); }

    // The same object under another interface; S_OK or the failure status of the call.
    template <typename Other>
    HRESULT queryInterface(REFIID iid, ComPtr<Other> &output) const {
        return pointer->QueryInterface(iid, reinterpret_cast<void **>(output.put()));
    }

private:
    void addRef() {
        if (pointer != nullptr) {
            pointer->AddRef();
        }
    }
    void release() {
        if (pointer != nullptr) {
            std::exchange(pointer, nullptr)->Release();
        }
    }

    Interface *pointer = nullptr;
};

}  // namespace pellar::xmlservice
