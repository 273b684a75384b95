// Keys the tests hold down: installed as the key-state source while the
// object lives.
#pragma once

#include "platform/core/system/KeyState.h"

#include <initializer_list>
#include <set>

class HeldKeys : public IKeyStateSource {
public:
    HeldKeys(std::initializer_list<int> keys) : m_keys(keys) { SetKeyStateSource(this); }
    ~HeldKeys() override { SetKeyStateSource(nullptr); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

    bool IsKeyDown(int key) const override { return m_keys.count(key) != 0; }

private:
    std::set<int> m_keys;
};
