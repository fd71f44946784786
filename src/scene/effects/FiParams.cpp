/*
 * Converts effect settings between their stored floats and the form's integers, and implements the
 * two key visitors that a record's Keys template runs. Each visitor tests every key the template
 * lists against one requested key. On the first case-insensitive match it either reads the field
 * into the caller's value or writes the value into the field, and it skips every later key.
 */
#include "scene/effects/FiParams.h"

#include "platform/Str.h"
#include "scene/IRound.h"

int FiToForm(float v, FiUnit unit)
{
    switch (unit) {
    case FiUnit::Plain: return IROUND(v);
    case FiUnit::Percent: return IROUND(v * 100.0f);
    case FiUnit::Degrees: return IROUND(v * 180.0f / kFiPi);
    case FiUnit::Quarter: return IROUND(v * 4.0f);
    case FiUnit::Per400: return IROUND(v * 400.0f);
    // These two units divide by a double, so the division happens in double before rounding; a
    // stored 240 gives 100.
    case FiUnit::Per2_4: return IROUND(v / 2.4);
    case FiUnit::Per2_55: return IROUND(v / 2.55);
    }
    // Reached only for a unit value outside the listed enumerators.
    return 0;
}

float FiFromForm(intptr_t value, FiUnit unit)
{
    const float v = static_cast<float>(value);
    switch (unit) {
    case FiUnit::Plain: return v;
    case FiUnit::Percent: return v / 100.0f;
    case FiUnit::Degrees: return v * kFiPi / 180.0f;
    case FiUnit::Quarter: return v * 0.25f;
    case FiUnit::Per400: return v / 400.0f;
    case FiUnit::Per2_4: return static_cast<float>(v * 2.4);
    case FiUnit::Per2_55: return static_cast<float>(v * 2.55);
    }
    return v;
}

bool FiGetKeys::Match(const char* name)
{
    // Once a key has matched, further keys of the same name are ignored, so the first listed field
    // wins.
    if (matched_ || !EqualsNoCase(key_, name)) return false;
    matched_ = true;
    return true;
}

FiGetKeys& FiGetKeys::Int(const char* name, const int32_t& field)
{
    if (Match(name)) *value_ = field;
    return *this;
}

FiGetKeys& FiGetKeys::Num(const char* name, const float& field, FiUnit unit)
{
    if (Match(name)) *value_ = FiToForm(field, unit);
    return *this;
}

bool FiSetKeys::Match(const char* name)
{
    if (matched_ || !EqualsNoCase(key_, name)) return false;
    matched_ = true;
    return true;
}

FiSetKeys& FiSetKeys::Int(const char* name, int32_t& field)
{
    if (Match(name)) field = static_cast<int32_t>(value_);
    return *this;
}

FiSetKeys& FiSetKeys::Num(const char* name, float& field, FiUnit unit)
{
    if (Match(name)) field = FiFromForm(value_, unit);
    return *this;
}
