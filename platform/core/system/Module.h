// Shared libraries loaded at run time by absolute path, and the file names of
// the running program and of the module (program or library) a piece of code
// belongs to, so that each module finds the files installed beside it.
#pragma once

#include "platform/core/Types.h"

#include <string>

struct ModuleHandleTag;
using HMODULE = ModuleHandleTag*;
using HINSTANCE = HMODULE;
using FARPROC = void (*)();

// Loads the shared library at the absolute path (symbols bound at once, kept
// local to the library). Null when the path is not absolute or the library
// cannot be loaded. A library already loaded is counted once more and keeps
// its state. Called on another thread than the GUI thread, it has the GUI
// thread load the library (a library joins the GUI as it loads) and waits
// for it, as SendMessage does.
HMODULE LoadLibrary(LPCTSTR lpLibFileName);
// The address of an exported symbol, or null when the library lacks it.
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
// Takes back one LoadLibrary. The last one unloads the library: its static
// objects are destroyed (which must end its threads) and its code and data
// leave the process, so that the next LoadLibrary starts a fresh copy. A
// library keeps that promise only when it exports no unique symbols (see
// skavo_module_exports) and its threads have not touched a thread-local
// object of it with a destructor. Called on another thread than the GUI
// thread, it has the GUI thread unload the library (a library takes its GUI
// objects back as it unloads) and waits for it, as LoadLibrary does.
BOOL FreeLibrary(HMODULE hLibModule);

// Copies the full path of the module into the buffer: the running program for a
// null handle, else the library loaded as hModule. Returns the number of
// characters copied (without the terminating zero); a path that does not fit is
// cut and terminated, and the result is nSize. 0 on failure.
DWORD GetModuleFileName(HMODULE hModule, LPTSTR lpFilename, DWORD nSize);

// Full path of the running program.
std::string GetProgramFilePath();
// Full path of the program or shared library whose code or data holds the
// address; empty when no loaded module holds it.
std::string GetModuleFilePathOf(const void* address);
// Full path of the module this platform layer is linked into. Every deliverable
// links its own copy of the layer, so in a library this is the library's path.
std::string GetCurrentModuleFilePath();
// The folder of a file path, without the trailing separator.
std::string FolderOfPath(const std::string& path);
// The name of the module a file path names, as its message boxes are
// captioned: the file name without its folder, without the "lib" that a
// shared library's file name starts with, and without its suffixes (".so",
// ".so.1.2"): "VEKDrv" for ".../libVEKDrv.so".
std::string ModuleTitleOfPath(const std::string& path);
