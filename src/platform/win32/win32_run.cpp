// RunPlatform: the message loop on the main thread, the game on a thread of
// its own.
#include <string>
#include <thread>

#include "platform/core/fatal_error.h"
#include "platform/core/run_game.h"
#include "platform/run_platform.h"
#include "platform/win32/win32_backend.h"

namespace {

constexpr wchar_t kMessageClassName[] = L"NoughtcrossMessages";

// THREADING: `status` and `failure` are written by the game thread before it
// ends and read by the main thread after joining it; `messageWindow` is set
// before the game thread starts.
struct RunState {
  int status = 0;
  std::string failure;
  HWND messageWindow = nullptr;
};
RunState run;

LRESULT CALLBACK MessageWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kRunRequestMessage:
      (*reinterpret_cast<const std::function<void()>*>(lParam))();
      return 0;
    case kScreenChangedMessage:
      HandleScreenChanged();
      return 0;
    case kGameEndedMessage:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

bool CreateMessageWindow() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = MessageWindowProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kMessageClassName;
  if (RegisterClassExW(&windowClass) == 0) return false;
  run.messageWindow = CreateWindowExW(0, kMessageClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                      nullptr, windowClass.hInstance, nullptr);
  return run.messageWindow != nullptr;
}

// The fatal error's line on standard error, which nobody sees for a window
// program, and in a message box.
void ReportFatalError(const std::string& line) {
  PrintFatalError(line);
  const std::wstring text(line.begin(), line.end());  // ASCII
  MessageBoxW(nullptr, text.c_str(), L"Noughtcross", MB_OK | MB_ICONERROR);
}

// The line waits for the main thread, which shows it once the game's window
// has closed.
void KeepError(const std::string& line) {
  run.failure = line;
}

void GameThread(void (*game)()) {
  run.status = RunGameToEnd(game, KeepError);
  PostMessageW(run.messageWindow, kGameEndedMessage, 0, 0);
}

}  // namespace

HWND MessageWindow() {
  return run.messageWindow;
}

void RunOnMainThread(const std::function<void()>& work) {
  // A sent message runs even while the main thread is inside a modal loop,
  // such as moving the window by its caption.
  SendMessageW(run.messageWindow, kRunRequestMessage, 0, reinterpret_cast<LPARAM>(&work));
}

int RunPlatform(void (*game)()) {
  if (!CreateMessageWindow()) {
    ReportFatalError("cannot create a window: error " + std::to_string(GetLastError()));
    return 1;
  }
  StartTiming();
  std::thread gameThread(GameThread, game);
  // GetMessage blocks until there is something to do: an idle window costs
  // no CPU.
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  gameThread.join();
  CloseWindow();
  EndTiming();
  if (!run.failure.empty()) ReportFatalError(run.failure);
  return run.status;
}
