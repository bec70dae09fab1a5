#pragma once
// Runs the thread's messages as the application's loop would, until none is
// left for a moment: input that SendInput queued has then been handled.

namespace rotavix::internal::test {

void ProcessMessages();

}  // namespace rotavix::internal::test
