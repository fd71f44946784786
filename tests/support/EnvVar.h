// Sets (or, with nullptr, removes) an environment variable for the life of the object and
// puts the old value back afterwards.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    EnvVar(const char* name, const std::string& value) : EnvVar(name, value.c_str()) {}
    ~EnvVar()
    {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

    void Set(const char* value)
    {
        if (value) setenv(name_, value, 1);
        else unsetenv(name_);
    }
    void Set(const std::string& value) { Set(value.c_str()); }

private:
    const char* name_;
    std::optional<std::string> old_;
};
