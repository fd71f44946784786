// An ordered list that owns its elements. Reading it is like reading a vector of plain
// pointers (indexing and iteration give T*), but an element only comes in or goes out as a
// std::unique_ptr, so none can be leaked or deleted twice. Members that take an index refuse
// nothing: an index out of range is the caller's fault, as with a vector.
#pragma once

#include <compare>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

template <class T>
class OwnedList {
    using Store = std::vector<std::unique_ptr<T>>;

public:
    // Walks the elements as T*; random access, so that the standard algorithms apply.
    class iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = T*;

        iterator() = default;
        explicit iterator(typename Store::const_iterator at) : at_(at) {}

        T* operator*() const { return at_->get(); }
        T* operator[](difference_type n) const { return at_[n].get(); }
        iterator& operator++() { ++at_; return *this; }
        iterator operator++(int) { return iterator(at_++); }
        iterator& operator--() { --at_; return *this; }
        iterator operator--(int) { return iterator(at_--); }
        iterator& operator+=(difference_type n) { at_ += n; return *this; }
        iterator& operator-=(difference_type n) { at_ -= n; return *this; }
        friend iterator operator+(iterator i, difference_type n) { return i += n; }
        friend iterator operator+(difference_type n, iterator i) { return i += n; }
        friend iterator operator-(iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const iterator& a, const iterator& b) { return a.at_ - b.at_; }
        friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }
        friend auto operator<=>(const iterator& a, const iterator& b) { return a.at_ <=> b.at_; }

    private:
        typename Store::const_iterator at_;
    };
    using const_iterator = iterator;
    using value_type = T*;

    OwnedList() = default;
    OwnedList(OwnedList&&) noexcept = default;
    OwnedList& operator=(OwnedList&&) noexcept = default;
    OwnedList(const OwnedList&) = delete;
    OwnedList& operator=(const OwnedList&) = delete;

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* operator[](size_t i) const { return items_[i].get(); }
    T* front() const { return items_.front().get(); }
    T* back() const { return items_.back().get(); }
    iterator begin() const { return iterator(items_.begin()); }
    iterator end() const { return iterator(items_.end()); }
    // The place of o in the list, or size() when it is not there.
    size_t IndexOf(const T* o) const;

    // Appends o and returns it, typed as given.
    template <class U>
    U* push_back(std::unique_ptr<U> o)
    {
        U* p = o.get();
        items_.push_back(std::move(o));
        return p;
    }
    // Puts o at index at (0 to size()) and returns it.
    template <class U>
    U* insert(size_t at, std::unique_ptr<U> o)
    {
        U* p = o.get();
        Insert(at, std::move(o));
        return p;
    }
    // Destroys element i, or every element pred(T*) answers true for.
    void erase(size_t i);
    template <class Pred>
    void erase_if(Pred pred)
    {
        std::erase_if(items_, [&](const std::unique_ptr<T>& o) { return pred(o.get()); });
    }
    void clear() { items_.clear(); }
    // Element i leaves the list and is handed to the caller.
    std::unique_ptr<T> take(size_t i);
    // Element i is destroyed and o takes its place; returns o.
    template <class U>
    U* replace(size_t i, std::unique_ptr<U> o)
    {
        U* p = o.get();
        items_[i] = std::move(o);
        return p;
    }
    // Moves every element of from to index at, in order, leaving from empty; returns how many.
    size_t splice(size_t at, OwnedList& from);
    // Hands every element in order to f(std::unique_ptr<T>), leaving the list empty first.
    template <class F>
    void drain(F f)
    {
        Store all = std::move(items_);
        items_.clear();
        for (std::unique_ptr<T>& o : all) f(std::move(o));
    }
    void swap(size_t a, size_t b);
    // Takes element from out and puts it back at index to (counted after the removal).
    void move(size_t from, size_t to);

private:
    void Insert(size_t at, std::unique_ptr<T> o);

    Store items_;
};
