// CIUNKNOWN2, IPICTURE and ISTREAM: the reference count and the freeing of INIT's instance, the
// fixed results, untouched out parameters, and the table slots in the interfaces' order. The
// binary replaces the global operator delete to see what is freed.
#include "kartovia/graphics/core/comObjects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
// The address whose freeing is counted, or null when nothing is watched. It is only compared and
// never dereferenced, so it may outlive its object.
const void* gWatched = nullptr;
int gWatchedFrees = 0;
}  // namespace

// Replaced together with delete: memory that delete hands to std::free must come from std::malloc.
void* operator new(std::size_t size) {
  // malloc may return null for size 0, but operator new has to return a valid pointer, so one byte
  // is requested instead.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  // The null test matters because gWatched is null between watches, and deleting a null pointer
  // would otherwise count as a hit.
  if (p != nullptr && p == gWatched) ++gWatchedFrees;
  std::free(p);
}
// Deletes that know the object's size may call this form. Forwarding it keeps them in the count.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

using namespace kv;

namespace {

// Watches one address at a time, since the state is global: a second Watch would replace the
// address and reset the count of the first.
struct Watch {
  explicit Watch(const void* p) {
    gWatched = p;
    gWatchedFrees = 0;
  }
  // Once freed, the address can be handed out again, so it is forgotten here to keep later frees
  // of other objects out of the count.
  ~Watch() { gWatched = nullptr; }
  int frees() const { return gWatchedFrees; }
};

TEST(ComObjectsTest, QueryInterfaceAnswersNoInterfaceIUnknownIncluded) {
  const IID other{0x7BF80980u, 0xBF32u, 0x101Au, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
  CIUNKNOWN2 unknown;
  IPICTURE picture;
  ISTREAM stream;
  for (CIUNKNOWN2* object : {static_cast<CIUNKNOWN2*>(&unknown), static_cast<CIUNKNOWN2*>(&picture),
                             static_cast<CIUNKNOWN2*>(&stream)}) {
    for (const IID* iid : {&IID_IUnknown, &other}) {
      // Starts as a valid pointer, so that null afterwards proves that the call wrote it.
      void* out = object;
      EXPECT_EQ(object->QUERYINTERFACE(iid, &out), E_NOINTERFACE);
      EXPECT_EQ(out, nullptr);
    }
  }
  EXPECT_EQ(E_NOINTERFACE, static_cast<HRESULT>(0x80004002u));
  EXPECT_EQ(IID_IUnknown.Data4[0], 0xC0);
  EXPECT_EQ(IID_IUnknown.Data4[7], 0x46);
}

TEST(ComObjectsTest, InitsInstanceCountsAndIsFreedByTheLastRelease) {
  // Run once for each of the three types. The prototype is a local copy that INIT is called on,
  // and a failed ASSERT leaves only this lambda, so the other types are still tested.
  const auto run = [](auto prototype) {
    auto* object = prototype.INIT();
    ASSERT_NE(static_cast<void*>(object), static_cast<void*>(&prototype)) << "INIT hands out an instance of its own";
    EXPECT_EQ(object->_NREFCOUNT, 1u);
    // The instance's address is the interface pointer: its first word is the table.
    EXPECT_EQ(*reinterpret_cast<const void* const*>(object), static_cast<const void*>(object->lpVtbl));
    // The count goes 1, 2, 1, 0, and the free must come with the step to 0, not with the first
    // RELEASE.
    Watch watch(object);
    EXPECT_EQ(object->ADDREF(), 2u);
    EXPECT_EQ(object->RELEASE(), 1u);
    EXPECT_EQ(watch.frees(), 0);
    // Goes through the table, as a caller holding only an interface pointer would. The object is
    // gone after this line, so from here on only the watch is asked.
    EXPECT_EQ(object->lpVtbl->Release(object), 0u);
    EXPECT_EQ(watch.frees(), 1) << "the last Release frees the instance";
  };
  run(CIUNKNOWN2{});
  run(IPICTURE{});
  run(ISTREAM{});

  // An instance that INIT did not place is never freed.
  ISTREAM local;
  Watch watch(&local);
  // Without INIT the count starts at 0, so ADDREF gives 1 and RELEASE brings it back to 0. Even
  // then nothing may be freed, as the object lives on the stack.
  EXPECT_EQ(local.ADDREF(), 1u);
  EXPECT_EQ(local.RELEASE(), 0u);
  EXPECT_EQ(watch.frees(), 0);
}

TEST(ComObjectsTest, PictureFunctionsAreNotImplementedAndLeaveTheirOutParametersAlone) {
  // The temporary ends with this statement, but the instance from INIT is separate and lives until
  // the RELEASE at the end of the test.
  IPICTURE* p = IPICTURE{}.INIT();
  const IPICTURETABLE& t = p->table();
  // Slot order of the interface, each slot the function of its name.
  EXPECT_EQ(t.unknown.QueryInterface, &CIUNKNOWN2::QueryInterface);
  EXPECT_EQ(t.unknown.AddRef, &CIUNKNOWN2::AddRef);
  EXPECT_EQ(t.unknown.Release, &CIUNKNOWN2::Release);
  EXPECT_EQ(t.get_Handle, &IPICTURE::get_Handle);
  EXPECT_EQ(t.get_hPal, &IPICTURE::get_hPal);
  EXPECT_EQ(t.get_Type, &IPICTURE::get_Type);
  EXPECT_EQ(t.get_Width, &IPICTURE::get_Width);
  EXPECT_EQ(t.get_Height, &IPICTURE::get_Height);
  EXPECT_EQ(t.Render, &IPICTURE::Render);
  EXPECT_EQ(t.set_hPal, &IPICTURE::set_hPal);
  EXPECT_EQ(t.get_CurDC, &IPICTURE::get_CurDC);
  EXPECT_EQ(t.SelectPicture, &IPICTURE::SelectPicture);
  EXPECT_EQ(t.get_KeepOriginalFormat, &IPICTURE::get_KeepOriginalFormat);
  EXPECT_EQ(t.put_KeepOriginalFormat, &IPICTURE::put_KeepOriginalFormat);
  EXPECT_EQ(t.PictureChanged, &IPICTURE::PictureChanged);
  EXPECT_EQ(t.SaveAsFile, &IPICTURE::SaveAsFile);
  EXPECT_EQ(t.get_Attributes, &IPICTURE::get_Attributes);
  // The pointer comparisons above can't notice an extra slot, but the size can: 3 + 14 = 17
  // pointers.
  static_assert(sizeof(IPICTURETABLE) == 17 * sizeof(void*), "three slots of IUnknown and fourteen of IPicture");

  // The value 7 marks the variables, so that a function writing even a zero would show. Some are
  // passed to two calls, such as size to GET_WIDTH and GET_HEIGHT, and one check covers both.
  OLE_HANDLE handle = 7, hbmp = 7;
  SHORT type = 7;
  LONG size = 7, cb = 7;
  HDC dc = nullptr;
  BOOL keep = 7;
  DWORD attributes = 7;
  const HRESULT results[] = {
      p->GET_HANDLE(&handle),
      p->GET_HPAL(&handle),
      p->GET_TYPE(&type),
      p->GET_WIDTH(&size),
      p->GET_HEIGHT(&size),
      p->RENDER(nullptr, 0, 0, 10, 10, 0, 0, 100, 100, nullptr),
      p->SET_HPAL(3),
      p->GET_CURDC(&dc),
      p->SELECTPICTURE(nullptr, &dc, &hbmp),
      p->GET_KEEPORIGINALFORMAT(&keep),
      p->PUT_KEEPORIGINALFORMAT(true),
      p->PICTURECHANGED(),
      p->SAVEASFILE(nullptr, true, &cb),
      p->GET_ATTRIBUTES(&attributes),
  };
  for (const HRESULT r : results) EXPECT_EQ(r, E_NOTIMPL);
  EXPECT_EQ(handle, 7u);
  EXPECT_EQ(hbmp, 7u);
  EXPECT_EQ(type, 7);
  EXPECT_EQ(size, 7);
  EXPECT_EQ(cb, 7);
  EXPECT_EQ(dc, nullptr);
  EXPECT_EQ(keep, 7);
  EXPECT_EQ(attributes, 7u);
  // Gives back the single reference from INIT. The result 0 also shows that none of the calls
  // above kept a reference.
  EXPECT_EQ(p->RELEASE(), 0u);
}

TEST(ComObjectsTest, StreamCopiesAndRevertsWithoutDoingAnythingAndImplementsNothingElse) {
  ISTREAM* s = ISTREAM{}.INIT();
  const ISTREAMTABLE& t = s->table();
  EXPECT_EQ(t.unknown.QueryInterface, &CIUNKNOWN2::QueryInterface);
  EXPECT_EQ(t.unknown.Release, &CIUNKNOWN2::Release);
  EXPECT_EQ(t.Read, &ISTREAM::Read);
  EXPECT_EQ(t.Write, &ISTREAM::Write);
  EXPECT_EQ(t.Seek, &ISTREAM::Seek);
  EXPECT_EQ(t.SetSize, &ISTREAM::SetSize);
  EXPECT_EQ(t.CopyTo, &ISTREAM::CopyTo);
  EXPECT_EQ(t.Commit, &ISTREAM::Commit);
  EXPECT_EQ(t.Revert, &ISTREAM::Revert);
  EXPECT_EQ(t.LockRegion, &ISTREAM::LockRegion);
  EXPECT_EQ(t.UnlockRegion, &ISTREAM::UnlockRegion);
  EXPECT_EQ(t.Stat, &ISTREAM::Stat);
  EXPECT_EQ(t.Clone, &ISTREAM::Clone);
  static_assert(sizeof(ISTREAMTABLE) == 14 * sizeof(void*), "three slots of IUnknown and eleven of IStream");

  ISTREAM target;
  // Both counts start at 99, a value that neither zero nor the requested 1000 bytes could leave
  // behind.
  ULARGE_INTEGER read = 99, written = 99;
  // Success is reported although nothing is copied, so a caller can't tell from the result whether
  // data has moved. The call through the table slot below must behave the same.
  EXPECT_EQ(s->COPYTO(&target, 1000, &read, &written), S_OK);
  EXPECT_EQ(read, 99u) << "the byte counts are not written";
  EXPECT_EQ(written, 99u);
  EXPECT_EQ(t.CopyTo(s, &target, 1000, &read, &written), S_OK);
  EXPECT_EQ(s->REVERT(), S_OK);

  char buffer[4] = {'a', 'b', 'c', 'd'};
  ULONG done = 5;
  ULARGE_INTEGER position = 5;
  // Preset to the stream itself, so that a CLONE which cleared or replaced the pointer would be
  // noticed.
  ISTREAM* clone = s;
  const HRESULT results[] = {
      s->READ(buffer, 4, done),  s->WRITE(buffer, 4, done),     s->SEEK(10, 0, &position),
      s->SETSIZE(100),           s->COMMIT(0),                  s->LOCKREGION(0, 10, 1),
      s->UNLOCKREGION(0, 10, 1), s->STAT_(nullptr, 0),          s->CLONE(clone),
  };
  for (const HRESULT r : results) EXPECT_EQ(r, E_NOTIMPL);
  EXPECT_EQ(done, 5u);
  EXPECT_EQ(position, 5u);
  EXPECT_EQ(clone, s);
  // READ had this buffer as its target, so the unchanged letters show that it stored nothing.
  EXPECT_EQ(std::string(buffer, 4), "abcd");
  EXPECT_EQ(s->RELEASE(), 0u);
}

}  // namespace
