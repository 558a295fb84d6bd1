#pragma once
// Program-wide flags that several subsystems read and the shell's decisions depend on. Each holds
// its value at program load until the subsystem that owns it changes it.

namespace kv::shell {

struct ProgramFlags {
    // A batch control file is being worked through: no closing or file-run questions, and the
    // status bar shows the batch mode.
    bool batchActive = false;
    // Heights are read, converted and shown. TRUE at program load; the main window starts in 2D
    // and its profile may switch back. Toggled by the menu and the main window's radio buttons.
    bool threeDMode = true;
    // A file run is in progress: the file choice, the file viewers, the web-map commands, the
    // defaults buttons and the batch poll do nothing, and the compute button only asks to abort.
    bool fileRunBusy = false;
    // The main window has a source and a target file (the status bar's mode); the main window
    // sets and clears it with its own file mode.
    bool fileMode = false;
    // The geodetic library checks the areas of use (setcoordarea): on at every start, toggled by
    // the menu and the batch commands, never stored.
    bool areaCheck = true;
    // A coordinate-system choice brings the reference system of its pair: TRUE at every start,
    // toggled only by the menu, never stored.
    bool automaticReferenceSystem = true;
    // The GPS window drives the main window (a position's conversion, the hand-over of its
    // values or of its record file): the field writers then leave the focus alone.
    bool gpsTransfer = false;
};

ProgramFlags& programFlags();

}  // namespace kv::shell
