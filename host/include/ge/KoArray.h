// A growable array of values with the host's array interface; iterable like a
// std::vector. Indices are int; out-of-range access is the caller's fault.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <vector>

template <class T> class KoArray {
public:
    KoArray() = default;
    // The physical length is reserved up front; the growth length only exists
    // for interface compatibility, std::vector decides how to grow.
    explicit KoArray(int physicalLength, int growLength = 8) : m_grow(growLength)
    {
        m_data.reserve(physicalLength > 0 ? physicalLength : 0);
    }
    KoArray(std::initializer_list<T> init) : m_data(init) {}

    int length() const { return static_cast<int>(m_data.size()); }
    int logicalLength() const { return length(); }
    int physicalLength() const { return static_cast<int>(m_data.capacity()); }
    int growLength() const { return m_grow; }
    bool isEmpty() const { return m_data.empty(); }
    bool empty() const { return m_data.empty(); }

    T& operator[](int i) { return m_data[i]; }
    const T& operator[](int i) const { return m_data[i]; }
    T& at(int i) { return m_data.at(i); }
    const T& at(int i) const { return m_data.at(i); }
    T& first() { return m_data.front(); }
    const T& first() const { return m_data.front(); }
    T& last() { return m_data.back(); }
    const T& last() const { return m_data.back(); }
    T* asArrayPtr() { return m_data.data(); }
    const T* asArrayPtr() const { return m_data.data(); }

    // Returns the index of the new element.
    int append(const T& value)
    {
        m_data.push_back(value);
        return length() - 1;
    }
    KoArray& append(const KoArray& other)
    {
        m_data.insert(m_data.end(), other.m_data.begin(), other.m_data.end());
        return *this;
    }
    KoArray& insertAt(int index, const T& value)
    {
        m_data.insert(m_data.begin() + index, value);
        return *this;
    }
    KoArray& removeAt(int index)
    {
        m_data.erase(m_data.begin() + index);
        return *this;
    }
    KoArray& removeFirst() { return removeAt(0); }
    KoArray& removeLast()
    {
        m_data.pop_back();
        return *this;
    }
    // Removes the first element equal to value; false when there is none.
    bool remove(const T& value, int start = 0)
    {
        int i;
        if (!find(value, i, start))
            return false;
        removeAt(i);
        return true;
    }
    bool find(const T& value, int& foundAt, int start = 0) const
    {
        for (int i = start; i < length(); ++i)
            if (m_data[i] == value) {
                foundAt = i;
                return true;
            }
        return false;
    }
    bool contains(const T& value, int start = 0) const
    {
        int i;
        return find(value, i, start);
    }
    KoArray& setLogicalLength(int n)
    {
        m_data.resize(n > 0 ? n : 0);
        return *this;
    }
    KoArray& setPhysicalLength(int n)
    {
        if (n < length())
            m_data.resize(n > 0 ? n : 0);
        m_data.reserve(n > 0 ? n : 0);
        return *this;
    }
    KoArray& setGrowLength(int n)
    {
        m_grow = n;
        return *this;
    }
    KoArray& setAll(const T& value)
    {
        std::fill(m_data.begin(), m_data.end(), value);
        return *this;
    }
    KoArray& reverse()
    {
        std::reverse(m_data.begin(), m_data.end());
        return *this;
    }
    void removeAll() { m_data.clear(); }
    void clear() { m_data.clear(); }
    void push_back(const T& value) { m_data.push_back(value); }

    bool operator==(const KoArray& other) const { return m_data == other.m_data; }

    auto begin() { return m_data.begin(); }
    auto end() { return m_data.end(); }
    auto begin() const { return m_data.begin(); }
    auto end() const { return m_data.end(); }

private:
    std::vector<T> m_data;
    int m_grow = 8;
};
