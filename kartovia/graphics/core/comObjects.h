// CIUNKNOWN2, IPICTURE and ISTREAM: reference-counted objects that can be handed out as COM
// interface pointers, laid out as COM's C binding lays out an interface: the first member points to
// a static table of functions in slot order, each taking the instance first, so the address of an
// instance is the interface pointer. Apart from the reference count every function only returns a
// fixed result. Nothing in the program creates them; the library offers them.
//
// The classes have no virtual functions (a C++ vtable would come before the table pointer) and are
// trivially destructible: INIT places a copy of the instance in memory of its own, and the Release
// that brings its count to 0 frees that memory. An instance that INIT did not place (one on the
// stack or inside another object) is never freed by Release.
//
// Each interface function also exists as a method under its name in capitals, which calls the
// function through the table with the instance as interface pointer. The count is changed without
// interlocking: the objects belong to the window thread.
#pragma once

#include "kartovia/graphics/core/platformTypes.h"

#include <new>
#include <type_traits>

namespace kv {

class CIUNKNOWN2;
class IPICTURE;
class ISTREAM;

struct IUNKNOWNTABLE {
  HRESULT (*QueryInterface)(CIUNKNOWN2* This, const IID* riid, void** ppvObject);
  ULONG (*AddRef)(CIUNKNOWN2* This);
  ULONG (*Release)(CIUNKNOWN2* This);
};

struct IPICTURETABLE {
  IUNKNOWNTABLE unknown;  // QueryInterface, AddRef, Release
  HRESULT (*get_Handle)(IPICTURE* This, OLE_HANDLE* pHandle);
  HRESULT (*get_hPal)(IPICTURE* This, OLE_HANDLE* phPal);
  HRESULT (*get_Type)(IPICTURE* This, SHORT* pType);
  HRESULT (*get_Width)(IPICTURE* This, LONG* pWidth);
  HRESULT (*get_Height)(IPICTURE* This, LONG* pHeight);
  HRESULT (*Render)(IPICTURE* This, HDC hDC, LONG x, LONG y, LONG cx, LONG cy, LONG xSrc, LONG ySrc, LONG cxSrc,
                    LONG cySrc, const RECT* pRcWBounds);
  HRESULT (*set_hPal)(IPICTURE* This, OLE_HANDLE hPal);
  HRESULT (*get_CurDC)(IPICTURE* This, HDC* phDC);
  HRESULT (*SelectPicture)(IPICTURE* This, HDC hDCIn, HDC* phDCOut, OLE_HANDLE* phBmpOut);
  HRESULT (*get_KeepOriginalFormat)(IPICTURE* This, BOOL* pKeep);
  HRESULT (*put_KeepOriginalFormat)(IPICTURE* This, BOOL keep);
  HRESULT (*PictureChanged)(IPICTURE* This);
  HRESULT (*SaveAsFile)(IPICTURE* This, ISTREAM* pStream, BOOL fSaveMemCopy, LONG* pCbSize);
  HRESULT (*get_Attributes)(IPICTURE* This, DWORD* pDwAttr);
};

struct ISTREAMTABLE {
  IUNKNOWNTABLE unknown;  // QueryInterface, AddRef, Release
  HRESULT (*Read)(ISTREAM* This, void* pv, ULONG cb, ULONG* pcbRead);
  HRESULT (*Write)(ISTREAM* This, const void* pv, ULONG cb, ULONG* pcbWritten);
  HRESULT (*Seek)(ISTREAM* This, LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition);
  HRESULT (*SetSize)(ISTREAM* This, ULARGE_INTEGER libNewSize);
  HRESULT (*CopyTo)(ISTREAM* This, ISTREAM* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                    ULARGE_INTEGER* pcbWritten);
  HRESULT (*Commit)(ISTREAM* This, DWORD grfCommitFlags);
  HRESULT (*Revert)(ISTREAM* This);
  HRESULT (*LockRegion)(ISTREAM* This, ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType);
  HRESULT (*UnlockRegion)(ISTREAM* This, ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType);
  HRESULT (*Stat)(ISTREAM* This, STATSTG* pstatstg, DWORD grfStatFlag);
  HRESULT (*Clone)(ISTREAM* This, ISTREAM** ppstm);
};

class CIUNKNOWN2 {
 public:
  // An instance that is not yet an interface pointer: count 0, never freed by Release.
  CIUNKNOWN2() : CIUNKNOWN2(&kTable) {}

  // A copy of the instance in memory of its own with count 1: the interface pointer.
  CIUNKNOWN2* INIT() const { return place(*this); }

  HRESULT QUERYINTERFACE(const IID* riid, void** ppvObject) { return lpVtbl->QueryInterface(this, riid, ppvObject); }
  ULONG ADDREF() { return lpVtbl->AddRef(this); }
  ULONG RELEASE() { return lpVtbl->Release(this); }

  // The interface functions. QueryInterface answers no interface, IUnknown's included.
  static HRESULT QueryInterface(CIUNKNOWN2* This, const IID* riid, void** ppvObject);
  static ULONG AddRef(CIUNKNOWN2* This);
  static ULONG Release(CIUNKNOWN2* This);

  const IUNKNOWNTABLE* lpVtbl;
  ULONG _NREFCOUNT = 0;
  bool placed = false;  // INIT's copy: the last Release frees it

 protected:
  explicit CIUNKNOWN2(const IUNKNOWNTABLE* table) : lpVtbl(table) {}

  template <class T>
  static T* place(const T& instance);

 private:
  static const IUNKNOWNTABLE kTable;
};

class IPICTURE : public CIUNKNOWN2 {
 public:
  IPICTURE();
  IPICTURE* INIT() const { return place(*this); }
  const IPICTURETABLE& table() const { return *reinterpret_cast<const IPICTURETABLE*>(lpVtbl); }

  HRESULT GET_ATTRIBUTES(DWORD* pDwAttr) { return table().get_Attributes(this, pDwAttr); }
  HRESULT GET_CURDC(HDC* phDC) { return table().get_CurDC(this, phDC); }
  HRESULT GET_HANDLE(OLE_HANDLE* pHandle) { return table().get_Handle(this, pHandle); }
  HRESULT GET_HEIGHT(LONG* pHeight) { return table().get_Height(this, pHeight); }
  HRESULT GET_HPAL(OLE_HANDLE* phPal) { return table().get_hPal(this, phPal); }
  HRESULT GET_KEEPORIGINALFORMAT(BOOL* pKeep) { return table().get_KeepOriginalFormat(this, pKeep); }
  HRESULT GET_TYPE(SHORT* pType) { return table().get_Type(this, pType); }
  HRESULT GET_WIDTH(LONG* pWidth) { return table().get_Width(this, pWidth); }
  HRESULT PICTURECHANGED() { return table().PictureChanged(this); }
  HRESULT PUT_KEEPORIGINALFORMAT(bool keep) { return table().put_KeepOriginalFormat(this, keep ? 1 : 0); }
  HRESULT RENDER(HDC hDC, LONG x, LONG y, LONG cx, LONG cy, LONG xSrc, LONG ySrc, LONG cxSrc, LONG cySrc,
                 const RECT* pRcWBounds) {
    return table().Render(this, hDC, x, y, cx, cy, xSrc, ySrc, cxSrc, cySrc, pRcWBounds);
  }
  HRESULT SAVEASFILE(ISTREAM* pStream, bool saveMemCopy, LONG* pCbSize) {
    return table().SaveAsFile(this, pStream, saveMemCopy ? 1 : 0, pCbSize);
  }
  HRESULT SELECTPICTURE(HDC hDCIn, HDC* phDCOut, OLE_HANDLE* phBmpOut) {
    return table().SelectPicture(this, hDCIn, phDCOut, phBmpOut);
  }
  HRESULT SET_HPAL(OLE_HANDLE hPal) { return table().set_hPal(this, hPal); }

  // The interface functions after IUnknown's: none is implemented.
  static HRESULT get_Handle(IPICTURE* This, OLE_HANDLE* pHandle);
  static HRESULT get_hPal(IPICTURE* This, OLE_HANDLE* phPal);
  static HRESULT get_Type(IPICTURE* This, SHORT* pType);
  static HRESULT get_Width(IPICTURE* This, LONG* pWidth);
  static HRESULT get_Height(IPICTURE* This, LONG* pHeight);
  static HRESULT Render(IPICTURE* This, HDC hDC, LONG x, LONG y, LONG cx, LONG cy, LONG xSrc, LONG ySrc, LONG cxSrc,
                        LONG cySrc, const RECT* pRcWBounds);
  static HRESULT set_hPal(IPICTURE* This, OLE_HANDLE hPal);
  static HRESULT get_CurDC(IPICTURE* This, HDC* phDC);
  static HRESULT SelectPicture(IPICTURE* This, HDC hDCIn, HDC* phDCOut, OLE_HANDLE* phBmpOut);
  static HRESULT get_KeepOriginalFormat(IPICTURE* This, BOOL* pKeep);
  static HRESULT put_KeepOriginalFormat(IPICTURE* This, BOOL keep);
  static HRESULT PictureChanged(IPICTURE* This);
  static HRESULT SaveAsFile(IPICTURE* This, ISTREAM* pStream, BOOL fSaveMemCopy, LONG* pCbSize);
  static HRESULT get_Attributes(IPICTURE* This, DWORD* pDwAttr);

 private:
  static const IPICTURETABLE kTable;
};

class ISTREAM : public CIUNKNOWN2 {
 public:
  ISTREAM();
  ISTREAM* INIT() const { return place(*this); }
  const ISTREAMTABLE& table() const { return *reinterpret_cast<const ISTREAMTABLE*>(lpVtbl); }

  HRESULT CLONE(ISTREAM*& stream) { return table().Clone(this, &stream); }
  HRESULT COMMIT(DWORD grfCommitFlags) { return table().Commit(this, grfCommitFlags); }
  HRESULT COPYTO(ISTREAM* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten) {
    return table().CopyTo(this, pstm, cb, pcbRead, pcbWritten);
  }
  HRESULT LOCKREGION(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) {
    return table().LockRegion(this, libOffset, cb, dwLockType);
  }
  HRESULT READ(void* pv, ULONG cb, ULONG& done) { return table().Read(this, pv, cb, &done); }
  HRESULT REVERT() { return table().Revert(this); }
  HRESULT SEEK(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) {
    return table().Seek(this, dlibMove, dwOrigin, plibNewPosition);
  }
  HRESULT SETSIZE(ULARGE_INTEGER libNewSize) { return table().SetSize(this, libNewSize); }
  HRESULT STAT_(STATSTG* pstatstg, DWORD grfStatFlag) { return table().Stat(this, pstatstg, grfStatFlag); }
  HRESULT UNLOCKREGION(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) {
    return table().UnlockRegion(this, libOffset, cb, dwLockType);
  }
  HRESULT WRITE(const void* pv, ULONG cb, ULONG& done) { return table().Write(this, pv, cb, &done); }

  // The interface functions after IUnknown's: CopyTo and Revert succeed without doing anything,
  // the others are not implemented.
  static HRESULT Read(ISTREAM* This, void* pv, ULONG cb, ULONG* pcbRead);
  static HRESULT Write(ISTREAM* This, const void* pv, ULONG cb, ULONG* pcbWritten);
  static HRESULT Seek(ISTREAM* This, LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition);
  static HRESULT SetSize(ISTREAM* This, ULARGE_INTEGER libNewSize);
  static HRESULT CopyTo(ISTREAM* This, ISTREAM* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                        ULARGE_INTEGER* pcbWritten);
  static HRESULT Commit(ISTREAM* This, DWORD grfCommitFlags);
  static HRESULT Revert(ISTREAM* This);
  static HRESULT LockRegion(ISTREAM* This, ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType);
  static HRESULT UnlockRegion(ISTREAM* This, ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType);
  static HRESULT Stat(ISTREAM* This, STATSTG* pstatstg, DWORD grfStatFlag);
  static HRESULT Clone(ISTREAM* This, ISTREAM** ppstm);

 private:
  static const ISTREAMTABLE kTable;
};

template <class T>
T* CIUNKNOWN2::place(const T& instance) {
  // The table pointer must be the first thing at the instance's address, and Release frees the
  // memory without running a destructor.
  static_assert(std::is_standard_layout_v<T> && std::is_trivially_destructible_v<T>);
  T* copy = new (::operator new(sizeof(T))) T(instance);
  copy->_NREFCOUNT = 1;
  copy->placed = true;
  return copy;
}

}  // namespace kv
