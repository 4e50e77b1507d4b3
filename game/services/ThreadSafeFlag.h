#pragma once

#include <atomic>

// A bool that one thread sets while another reads it: the Java activity's calls into the library run on
// a Java thread, the game reads their flags on its main thread. Reads and writes are atomic and ordered
// (sequentially consistent); a copy takes the value at the moment of copying. Any thread.
class ThreadSafeFlag {
public:
    ThreadSafeFlag(bool value = false) : m_bValue(value) {}
    ThreadSafeFlag(const ThreadSafeFlag& other) : m_bValue(other.get()) {}
    ThreadSafeFlag& operator=(const ThreadSafeFlag& other) {
        set(other.get());
        return *this;
    }
    ThreadSafeFlag& operator=(bool value) {
        set(value);
        return *this;
    }

    operator bool() const { return get(); }
    bool get() const { return m_bValue.load(); }
    void set(bool value) { m_bValue.store(value); }

private:
    std::atomic<bool> m_bValue;
};
