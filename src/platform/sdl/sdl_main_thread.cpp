// Hand-over of window calls from the game thread to the main thread, which
// owns SDL's video side.
#include <condition_variable>
#include <mutex>

#include "platform/sdl/sdl_backend.h"

BackendEventTypes backendEvents;

namespace {

struct Request {
  const std::function<void()>& work;
  std::mutex lock;
  std::condition_variable finished;
  bool done = false;
};

}  // namespace

void RegisterBackendEvents() {
  const Uint32 first = SDL_RegisterEvents(3);
  backendEvents = {first, first + 1, first + 2};
}

bool PushBackendEvent(Uint32 type, void* data) {
  SDL_Event event{};
  event.type = type;
  event.user.type = type;
  event.user.data1 = data;
  return SDL_PushEvent(&event) == 1;
}

void RunOnMainThread(const std::function<void()>& work) {
  Request request{work, {}, {}, false};
  if (!PushBackendEvent(backendEvents.request, &request)) return;
  std::unique_lock<std::mutex> guard(request.lock);
  request.finished.wait(guard, [&] { return request.done; });
}

void HandleRequestEvent(const SDL_Event& event) {
  auto* request = static_cast<Request*>(event.user.data1);
  request->work();
  // Notify under the lock: the waiter owns the request and may destroy it as
  // soon as it sees `done`.
  std::lock_guard<std::mutex> guard(request->lock);
  request->done = true;
  request->finished.notify_one();
}
