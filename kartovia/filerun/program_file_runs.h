#pragma once
// The file runs the program gives its main window: the Qt adapter on the program's own geometry
// files, with the intermediate point file in the user directory and hints in the shell's hint
// window. The program's entry, its screenshot helpers and the benchmarks of the Qt host use it.

namespace kv::shell {
class WINSHELL;
}
namespace kv::mainwin {
class MainTransformationWindow;
}

namespace kv::filerun {

class FileRunAdapter;

// The main window owns the adapter from here on; it is returned for the caller's use.
FileRunAdapter& adoptProgramFileRuns(mainwin::MainTransformationWindow& window, shell::WINSHELL& shell);

}  // namespace kv::filerun
