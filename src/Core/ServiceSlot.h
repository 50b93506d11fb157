#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

/// One service: the component that provides it and the interface it provides. Reads as null
/// when nothing provides it, and also once the provider is destroyed without clearing it.
template <class Service>
class ServiceSlot {
public:
    Service* Get() const { return _provider.Get() ? _service : nullptr; }

    /// The latest provider wins; the one before it stays registered nowhere.
    template <class Provider>
    void Register(Provider& provider) {
        _provider.Reset(&provider);
        _service = &provider;
    }

    /// Only the registered provider can clear the slot: a newer one outlives an older one's end.
    void Clear(const mg::Component& provider) {
        if (_provider.Get() != &provider) return;
        Reset();
    }

    void Reset() {
        _provider.Reset();
        _service = nullptr;
    }

private:
    mg::Ref<mg::Component> _provider;
    Service* _service = nullptr;
};
