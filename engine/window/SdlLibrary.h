#pragma once

#include <memory>
#include <string>

namespace hb {

struct SdlFunctions;  // the resolved SDL functions, in SdlLibrary.cpp

// SDL2 opened at run time instead of linked. Linked, SDL and the fifty
// libraries it needs (sound servers, D-Bus, X11, Wayland, DRM...) are loaded
// and relocated at every start, also by a headless run that never opens a
// window: most of a headless launch went there. SdlLibrary.cpp defines the
// SDL functions the engine calls, under SDL's own names, each handing the call
// on; the first call of any of them opens the library (once, from whichever
// thread comes first). A headless run calls none, so SDL is never loaded.
// Forwarding under SDL's names rather than calling through a table keeps every
// call site in SDL's documented form, and the compiler checks each forwarder
// against SDL's header.
//
// When the library or one of its functions is missing, that first call throws
// std::runtime_error naming the file and the loader's reason; the window is
// the first caller, so the game stops as when no window can be opened.
class SdlLibrary {
 public:
  // SDL2's stable binary name, as Debian's libsdl2-2.0-0 installs it.
  static constexpr const char* kFileName = "libSDL2-2.0.so.0";

  // Opens `fileName` and resolves every SDL function the engine calls. When
  // either fails, IsOpen() is false, Error() says which file and why, and
  // nothing stays open. An opened library is never closed: SDL leaves threads
  // and callbacks behind that would run into unmapped code.
  explicit SdlLibrary(const char* fileName);
  ~SdlLibrary();
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;

  bool IsOpen() const { return functions_ != nullptr; }
  const std::string& Error() const { return error_; }
  // Only when IsOpen().
  const SdlFunctions& Functions() const { return *functions_; }

 private:
  std::unique_ptr<SdlFunctions> functions_;
  std::string error_;
};

}  // namespace hb
