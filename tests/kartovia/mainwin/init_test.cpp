// The window's state after INIT.

#include <gtest/gtest.h>

#include <iostream>

#include "main_window_fixture.h"

namespace kv::mainwin {
namespace {

using testing::MainWindowFixture;

TEST(MainWindowInit, Dump) {
  MainWindowFixture f;
  auto& w = f.w();
  for (int v : testing::listValues(w)) std::cout << v << " ";
  std::cout << "\n" << w.selectionString() << "\n";
  for (auto* l : w._AAUSWAHLLISTEN) {
    std::cout << l->name() << " n=" << l->ITEMCOUNT() << " cur=" << l->CURRENTITEMNO() << " en=" << l->enabled() << ":";
    for (int i = 0; i < std::min(l->ITEMCOUNT(), 6); ++i) std::cout << " [" << l->entries()[i].text << "|" << l->entries()[i].value << "]";
    std::cout << "\n";
  }
  std::cout << w.ODCTEXT1.text() << "/" << w.ODCTEXT2.text() << "/" << w.ODCTEXT7.text() << "\n" << w.ODCTEXT5.text() << "\n";
  std::cout << w.ODCTEXT6.text() << "\n" << w.ODCTEXT10.text() << "\n" << w._CHKOM << "\n";
}

}  // namespace
}  // namespace kv::mainwin
