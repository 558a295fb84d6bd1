/*
 * Supplies CIUNKNOWN2's function table and the functions in its slots, which work on the instance
 * passed in.
 */
#include "kartovia/graphics/core/comObjects.h"

#include <cstddef>

namespace kv {

static_assert(offsetof(CIUNKNOWN2, lpVtbl) == 0, "the instance's address is the interface pointer");

const IUNKNOWNTABLE CIUNKNOWN2::kTable{&CIUNKNOWN2::QueryInterface, &CIUNKNOWN2::AddRef, &CIUNKNOWN2::Release};

HRESULT CIUNKNOWN2::QueryInterface(CIUNKNOWN2*, const IID*, void** ppvObject) {
  if (ppvObject != nullptr) *ppvObject = nullptr;
  return E_NOINTERFACE;
}

ULONG CIUNKNOWN2::AddRef(CIUNKNOWN2* This) { return ++This->_NREFCOUNT; }

ULONG CIUNKNOWN2::Release(CIUNKNOWN2* This) {
  // Held in a local because the instance may be freed before the count is returned.
  const ULONG count = --This->_NREFCOUNT;
  if (count == 0 && This->placed) ::operator delete(static_cast<void*>(This));
  return count;
}

}  // namespace kv
