/*
 * Defines OwnedList's out-of-line members; since these bodies live here, only the types
 * instantiated at the end can call them.
 */
#include "scene/OwnedList.h"

#include "scene/PqObj.h"
#include "scene/TmpScene.h"

#include <iterator>
#include <utility>

template <class T>
size_t OwnedList<T>::IndexOf(const T* o) const
{
    // A linear search by address, so its cost grows with the list.
    size_t i = 0;
    while (i < items_.size() && items_[i].get() != o) i++;
    return i;
}

template <class T>
void OwnedList<T>::Insert(size_t at, std::unique_ptr<T> o)
{
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(o));
}

template <class T>
void OwnedList<T>::erase(size_t i)
{
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
}

template <class T>
std::unique_ptr<T> OwnedList<T>::take(size_t i)
{
    std::unique_ptr<T> o = std::move(items_[i]);
    erase(i);
    return o;
}

template <class T>
size_t OwnedList<T>::splice(size_t at, OwnedList& from)
{
    const size_t n = from.items_.size();
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(from.items_.begin()),
                  std::make_move_iterator(from.items_.end()));
    // The moved-from slots hold null pointers, so from is cleared to leave it truly empty rather
    // than full of nulls.
    from.items_.clear();
    return n;
}

template <class T>
void OwnedList<T>::swap(size_t a, size_t b)
{
    std::swap(items_[a], items_[b]);
}

template <class T>
void OwnedList<T>::move(size_t from, size_t to)
{
    // Taking first shifts the later elements down: for A B C, move(0, 2) gives B C A.
    std::unique_ptr<T> o = take(from);
    Insert(to, std::move(o));
}

// The scene's lists: a group's children and a collection's templates.
template class OwnedList<PqObj>;
template class OwnedList<TmpScene>;
