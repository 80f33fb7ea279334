#pragma once
// The root of hint objects passed to views, and "runtime classes": a document template
// makes its documents, frames and views through factories named with RUNTIME_CLASS.

#include <cstdint>
#include <functional>

using LPARAM = std::intptr_t;

class CObject
{
public:
    virtual ~CObject() = default;
};

template <class T> T* RuntimeCreateObject()
{
    return new T;
}

// A factory that makes a new T on the heap; converts to the template's factory types.
#define RUNTIME_CLASS(theClass) (&::RuntimeCreateObject<theClass>)
