#pragma once

// A platform without a window manager (the offscreen one the self-tests and the tests draw on)
// says on every fixed-size window that fits its content, on every raise and on every pop-up menu's
// keyboard grab that it cannot pass the request on. Nothing is wrong then, yet the note reads like
// an error. The filter drops those notes and hands every other message to the handler that was in
// place.
namespace PlatformNoise {

// Once per process, before the application object exists.
void Install();

}  // namespace PlatformNoise
