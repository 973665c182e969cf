#pragma once
// Option pages have no Apply button: a change is written to the store and saved at once.

#include "core/csetting.h"

#include <utility>

template <typename Setter, typename Value>
void storeSetting(Setter setter, Value&& value)
{
    CSetting* setting = CSetting::GetInstance();
    (setting->*setter)(std::forward<Value>(value));
    setting->SaveSetting();
}
