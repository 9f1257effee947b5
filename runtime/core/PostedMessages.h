// Calls that arrive from other threads (the Android layer's callbacks, such as a watched
// rewarded video): queued under a lock and delivered as named messages on the main thread at
// the start of the next frame, before pointer input. Nothing else in the game is threaded.
#pragma once
#include <string>

namespace rt {

// Thread-safe. `arg` empty: the method is called without an argument.
void PostMessage(std::string objectName, std::string method, std::string arg = "");
// Main thread: delivers what was posted so far, in order (the engine does this every frame).
void DeliverPostedMessages();

}  // namespace rt
