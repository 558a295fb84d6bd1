/*
 * Supplies a placeholder COM picture object whose picture methods all answer E_NOTIMPL. Calls
 * arrive through a static function table whose first three entries come from CIUNKNOWN2, so
 * interface queries and reference counting are handled there. The constructor gives that table to
 * the base.
 */
#include "kartovia/graphics/core/comObjects.h"

namespace kv {

// The entries are matched by position, so their order must stay that of IPICTURETABLE; swapping
// two with the same signature would compile and misdirect calls.
const IPICTURETABLE IPICTURE::kTable{
    {&CIUNKNOWN2::QueryInterface, &CIUNKNOWN2::AddRef, &CIUNKNOWN2::Release},
    &IPICTURE::get_Handle,
    &IPICTURE::get_hPal,
    &IPICTURE::get_Type,
    &IPICTURE::get_Width,
    &IPICTURE::get_Height,
    &IPICTURE::Render,
    &IPICTURE::set_hPal,
    &IPICTURE::get_CurDC,
    &IPICTURE::SelectPicture,
    &IPICTURE::get_KeepOriginalFormat,
    &IPICTURE::put_KeepOriginalFormat,
    &IPICTURE::PictureChanged,
    &IPICTURE::SaveAsFile,
    &IPICTURE::get_Attributes,
};

IPICTURE::IPICTURE() : CIUNKNOWN2(&kTable.unknown) {}

// Output pointers are not written, so a caller must check the result before reading them.
HRESULT IPICTURE::get_Handle(IPICTURE*, OLE_HANDLE*) { return E_NOTIMPL; }
HRESULT IPICTURE::get_hPal(IPICTURE*, OLE_HANDLE*) { return E_NOTIMPL; }
HRESULT IPICTURE::get_Type(IPICTURE*, SHORT*) { return E_NOTIMPL; }
HRESULT IPICTURE::get_Width(IPICTURE*, LONG*) { return E_NOTIMPL; }
HRESULT IPICTURE::get_Height(IPICTURE*, LONG*) { return E_NOTIMPL; }
HRESULT IPICTURE::Render(IPICTURE*, HDC, LONG, LONG, LONG, LONG, LONG, LONG, LONG, LONG, const RECT*) {
  return E_NOTIMPL;
}
HRESULT IPICTURE::set_hPal(IPICTURE*, OLE_HANDLE) { return E_NOTIMPL; }
HRESULT IPICTURE::get_CurDC(IPICTURE*, HDC*) { return E_NOTIMPL; }
HRESULT IPICTURE::SelectPicture(IPICTURE*, HDC, HDC*, OLE_HANDLE*) { return E_NOTIMPL; }
HRESULT IPICTURE::get_KeepOriginalFormat(IPICTURE*, BOOL*) { return E_NOTIMPL; }
HRESULT IPICTURE::put_KeepOriginalFormat(IPICTURE*, BOOL) { return E_NOTIMPL; }
HRESULT IPICTURE::PictureChanged(IPICTURE*) { return E_NOTIMPL; }
HRESULT IPICTURE::SaveAsFile(IPICTURE*, ISTREAM*, BOOL, LONG*) { return E_NOTIMPL; }
HRESULT IPICTURE::get_Attributes(IPICTURE*, DWORD*) { return E_NOTIMPL; }

}  // namespace kv
