#pragma once

#include <memory>
#include <mutex>
#include <vector>

// Objects that are costly to make and are not to be shared between threads
// (ICU's collators and converters), lent to one user at a time and kept for
// the next. A thread's own copy (thread_local) would do as much, but MinGW
// frees a thread's storage before it runs the thread's thread_local
// destructors: on Windows the end of a worker thread would crash the program.
//
//   const Lent<Converters> converters;   // borrowed until the end of the scope
//   converters->cp949.Decode(bytes);
template <class T>
class Lent {
  public:
    Lent() : m_object(Take()) {}
    ~Lent() { Give(std::move(m_object)); }
    Lent(const Lent&) = delete;
    Lent& operator=(const Lent&) = delete;

    T& operator*() const { return *m_object; }
    T* operator->() const { return m_object.get(); }

  private:
    struct Shelf {
        std::mutex mutex;
        std::vector<std::unique_ptr<T>> objects;
    };
    static Shelf& TheShelf() {
        static Shelf shelf;  // ends with the process, after every thread
        return shelf;
    }
    static std::unique_ptr<T> Take() {
        Shelf& shelf = TheShelf();
        {
            const std::lock_guard lock(shelf.mutex);
            if (!shelf.objects.empty()) {
                std::unique_ptr<T> object = std::move(shelf.objects.back());
                shelf.objects.pop_back();
                return object;
            }
        }
        return std::make_unique<T>();  // made outside the lock: it may take a while
    }
    static void Give(std::unique_ptr<T> object) {
        Shelf& shelf = TheShelf();
        const std::lock_guard lock(shelf.mutex);
        shelf.objects.push_back(std::move(object));
    }

    std::unique_ptr<T> m_object;
};
