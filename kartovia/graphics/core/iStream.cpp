/*
 * Supplies a placeholder COM stream that holds no data. Its static table joins the CIUNKNOWN2
 * identity and lifetime methods with the stream methods below, and the constructor hands it to the
 * base. CopyTo and Revert return S_OK without doing anything; the others return E_NOTIMPL.
 */
#include "kartovia/graphics/core/comObjects.h"

namespace kv {

// Filled by position, so the order must stay that of ISTREAMTABLE.
const ISTREAMTABLE ISTREAM::kTable{
    {&CIUNKNOWN2::QueryInterface, &CIUNKNOWN2::AddRef, &CIUNKNOWN2::Release},
    &ISTREAM::Read,
    &ISTREAM::Write,
    &ISTREAM::Seek,
    &ISTREAM::SetSize,
    &ISTREAM::CopyTo,
    &ISTREAM::Commit,
    &ISTREAM::Revert,
    &ISTREAM::LockRegion,
    &ISTREAM::UnlockRegion,
    &ISTREAM::Stat,
    &ISTREAM::Clone,
};

ISTREAM::ISTREAM() : CIUNKNOWN2(&kTable.unknown) {}

HRESULT ISTREAM::Read(ISTREAM*, void*, ULONG, ULONG*) { return E_NOTIMPL; }
HRESULT ISTREAM::Write(ISTREAM*, const void*, ULONG, ULONG*) { return E_NOTIMPL; }
HRESULT ISTREAM::Seek(ISTREAM*, LARGE_INTEGER, DWORD, ULARGE_INTEGER*) { return E_NOTIMPL; }
HRESULT ISTREAM::SetSize(ISTREAM*, ULARGE_INTEGER) { return E_NOTIMPL; }
// Leaves both count outputs unwritten.
HRESULT ISTREAM::CopyTo(ISTREAM*, ISTREAM*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) { return S_OK; }
HRESULT ISTREAM::Commit(ISTREAM*, DWORD) { return E_NOTIMPL; }
HRESULT ISTREAM::Revert(ISTREAM*) { return S_OK; }
HRESULT ISTREAM::LockRegion(ISTREAM*, ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return E_NOTIMPL; }
HRESULT ISTREAM::UnlockRegion(ISTREAM*, ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return E_NOTIMPL; }
HRESULT ISTREAM::Stat(ISTREAM*, STATSTG*, DWORD) { return E_NOTIMPL; }
HRESULT ISTREAM::Clone(ISTREAM*, ISTREAM**) { return E_NOTIMPL; }

}  // namespace kv
