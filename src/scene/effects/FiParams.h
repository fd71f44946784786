// Property keys of the effect records. A record lists its keys once, in a template that both
// GetParam and SetParam run with one of the two visitors below:
//
//   template <class Self, class Keys> static void Keys(Self& s, Keys& k)
//   {
//       k.Int("enable", s.enable).Ref("color", s.color).Num("opacity", s.opacity, FiUnit::Percent);
//   }
//   int GetParam(const std::string& key, intptr_t* v) const { FiGetKeys k(key, v); Keys(*this, k); return enable; }
//   void SetParam(const std::string& key, intptr_t v) { FiSetKeys k(key, v); Keys(*this, k); }
//
// Keys are compared without regard to ASCII case; the first match wins and a key that
// matches nothing changes nothing. Numbers travel as ints in the form's units; colours,
// gradients and point sets as the address of the value.
#pragma once

#include <cstdint>
#include <string>

// How a stored float becomes the form's int and back.
enum class FiUnit {
    Plain,    // IROUND(v) / value
    Percent,  // IROUND(v·100) / value/100
    Degrees,  // IROUND(v·180/π) / value·π/180 (radians stored)
    Quarter,  // IROUND(v·4) / value·0.25 (shadow and glow sizes)
    Per400,   // IROUND(v·400) / value/400
    Per2_4,   // IROUND(v/2.4) / value·2.4 (the gloss opacity, stored 0..240)
    Per2_55,  // IROUND(v/2.55) / value·2.55 (the emboss depth)
};

constexpr float kFiPi = 3.1415927f;

int FiToForm(float v, FiUnit unit);
float FiFromForm(intptr_t value, FiUnit unit);

class FiGetKeys {
public:
    FiGetKeys(const std::string& key, intptr_t* value) : key_(key), value_(value) {}

    FiGetKeys& Int(const char* name, const int32_t& field);
    FiGetKeys& Num(const char* name, const float& field, FiUnit unit);
    // The address of the record's own field: callers read it or change it in place, as the
    // colour sliders do, which is why a const record hands out a writable address.
    template <class T>
    FiGetKeys& Ref(const char* name, const T& field)
    {
        if (Match(name)) *value_ = reinterpret_cast<intptr_t>(const_cast<T*>(&field));
        return *this;
    }
    // The address of an array's first element, such as the gloss points.
    template <class T>
    FiGetKeys& Array(const char* name, const T* field, int)
    {
        if (Match(name)) *value_ = reinterpret_cast<intptr_t>(const_cast<T*>(field));
        return *this;
    }
    bool Matched() const { return matched_; }

private:
    bool Match(const char* name);

    const std::string& key_;
    intptr_t* value_;
    bool matched_ = false;
};

class FiSetKeys {
public:
    FiSetKeys(const std::string& key, intptr_t value) : key_(key), value_(value) {}

    FiSetKeys& Int(const char* name, int32_t& field);
    FiSetKeys& Num(const char* name, float& field, FiUnit unit);
    // Copies the value found at the given address; a null address changes nothing.
    template <class T>
    FiSetKeys& Ref(const char* name, T& field)
    {
        if (Match(name) && value_ != 0) field = *reinterpret_cast<const T*>(value_);
        return *this;
    }
    // For arrays carried by address, such as the gloss points: n elements are copied.
    template <class T>
    FiSetKeys& Array(const char* name, T* field, int n)
    {
        if (Match(name) && value_ != 0)
            for (int i = 0; i < n; i++) field[i] = reinterpret_cast<const T*>(value_)[i];
        return *this;
    }
    bool Matched() const { return matched_; }

private:
    bool Match(const char* name);

    const std::string& key_;
    intptr_t value_;
    bool matched_ = false;
};
