// The real-window probe. `sdl_probe` opens the SDL window titled "zorv-probe", takes commands from
// standard input (one a line: pattern, menu on|off, full on|off, settle, cursor, ask, input, bench, quit) and prints every
// message it receives as "msg KIND A B", and "ok ..." when a command is done.
// `sdl_probe check SHOT.ppm WIDTH HEIGHT SCALE PICX PICY STRIPH` checks a screenshot of the window.
#include <chrono>
#include <cstdio>
#include <memory>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_platform.h"
#include "tests/platform_sdl/probe_pattern.h"

using namespace zorv::platform;

namespace {

const char* kindName(MsgKind k) {
  static const char* names[] = {"Paint",   "Close",       "Destroy",   "Char",        "Command",   "Timer",
                                "MouseMove", "LButtonDown", "LButtonUp", "RButtonDown", "RButtonUp", "KeyDown",
                                "KeyUp",   "MediaNotify", "User",      "Quit"};
  return names[static_cast<int>(k)];
}

void say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

void presentPattern(Window& w) {
  const int stride = 640 * 3;
  std::vector<uint8_t> big(static_cast<size_t>(stride) * 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      uint32_t c = zorv::probe::bigPixel(x, y);
      uint8_t* p = big.data() + static_cast<size_t>(479 - y) * stride + x * 3;  // bottom-up rows
      p[0] = c & 0xFF;
      p[1] = (c >> 8) & 0xFF;
      p[2] = (c >> 16) & 0xFF;
    }
  w.presentBottomUp24(big.data(), 640, 480, stride, Rect{0, 0, 640, 480}, 0, 0);
  std::vector<uint32_t> small(zorv::probe::kSmallWidth * zorv::probe::kSmallHeight);
  for (int y = 0; y < zorv::probe::kSmallHeight; ++y)
    for (int x = 0; x < zorv::probe::kSmallWidth; ++x)
      small[y * zorv::probe::kSmallWidth + x] = 0xAB000000u | zorv::probe::smallPixel(x, y);  // top byte ignored
  w.presentTopDown32(small.data(), zorv::probe::kSmallWidth, zorv::probe::kSmallHeight,
                     Rect{0, 0, zorv::probe::kSmallWidth, zorv::probe::kSmallHeight}, zorv::probe::kSmallX,
                     zorv::probe::kSmallY, 2);
}

void buildMenu(MenuBar& m) {
  size_t screen = m.addPopup("\x89\xe6\x96\xca");  // "画面"
  m.addItem(screen, "\x83t\x83\x8b\x83X\x83N\x83\x8a\x81[\x83\x93", 40002);  // "フルスクリーン"
  m.addItem(screen, "\x83\x45\x83\x42\x83\x93\x83h\x83\x45", 40003, true);    // "ウィンドウ"
  size_t speed = m.addPopup("\x95\xb6\x8e\x9a\x91\xac\x93x");                // "文字速度"
  m.addItem(speed, "\x92\xe1\x91\xac", 40014);
  m.addItem(speed, "\x95\x81\x92\xca", 40015, true);
  m.addItem(speed, "\x8d\x82\x91\xac", 40016);
  m.addCommand("\x8fI\x97\xb9", 40001);  // "終了"
}

int run() {
  std::string why;
  Options options;
  auto platform = createSdlPlatform(options, &why);
  if (!platform) {
    std::fprintf(stderr, "sdl_probe: %s\n", why.c_str());
    return 1;
  }
  Window& w = platform->window();
  EventQueue& q = platform->queue();
  buildMenu(w.menuBar());
  w.setTitle("zorv-probe");
  w.show(true);

  std::mutex lock;
  std::deque<std::string> commands;
  std::thread reader([&] {
    std::string line;
    while (std::getline(std::cin, line)) {
      {
        std::lock_guard<std::mutex> g(lock);
        commands.push_back(line);
      }
      q.post(Message{MsgKind::User, 0, 0});  // from another thread: wakes the waiting queue
    }
    {
      std::lock_guard<std::mutex> g(lock);
      commands.push_back("quit");
    }
    q.post(Message{MsgKind::User, 0, 0});
  });
  reader.detach();

  say("ready");
  for (;;) {
    Message m = q.wait();
    if (m.kind == MsgKind::Paint) continue;
    if (m.kind == MsgKind::Timer) {
      q.killTimer(m.a);
      say("ok settle");
      continue;
    }
    if (m.kind != MsgKind::User) {
      say(std::string("msg ") + kindName(m.kind) + " " + std::to_string(m.a) + " " + std::to_string(m.b));
      continue;
    }
    std::string c;
    {
      std::lock_guard<std::mutex> g(lock);
      if (commands.empty()) continue;
      c = commands.front();
      commands.pop_front();
    }
    if (c == "pattern") {
      presentPattern(w);
      say("ok pattern");
    } else if (c == "menu on" || c == "menu off") {
      w.attachMenu(c == "menu on");
      say("ok " + c);
    } else if (c == "full on" || c == "full off") {
      bool done = w.setFullScreen(c == "full on");
      say("ok " + c + (done ? " done" : " failed"));
    } else if (c == "settle") {
      q.setTimer(7, 300);  // long enough for resizes and renders to land
    } else if (c == "cursor") {
      auto cursor = std::make_shared<CursorImage>();
      cursor->width = cursor->height = 8;
      cursor->hotX = cursor->hotY = 4;
      cursor->rgba.assign(64, 0xFFFF00FFu);
      w.setCursor(cursor);
      w.setCursor(cursor);  // the same picture again costs nothing
      say("ok cursor");
    } else if (c == "bench") {
      // What a present costs: one character-sized rectangle at a time, as text is drawn.
      std::vector<uint8_t> bits(640 * 3 * 480, 0x55);
      auto t0 = std::chrono::steady_clock::now();
      const int n = 20000;
      for (int i = 0; i < n; ++i)
        w.presentBottomUp24(bits.data(), 640, 480, 640 * 3, Rect{(i * 24) % 616, (i / 25 * 24) % 456, 24, 24},
                            (i * 24) % 616, (i / 25 * 24) % 456);
      auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count();
      say("ok bench " + std::to_string(static_cast<double>(us) / n) + " us per present");
    } else if (c == "ask") {
      // "終了しますか？" in the box's own title bar text, converted at the window's boundary.
      Answer a = w.messageBox("probe-ask", "\x8fI\x97\xb9\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81H", Buttons::YesNo);
      say(std::string("ok ask ") + (a == Answer::Yes ? "yes" : a == Answer::No ? "no" : "ok"));
    } else if (c == "input") {
      InputRequest r;
      r.title = "probe";
      say("ok input open");  // input from now on waits in the queue for the box
      auto text = w.inputDialog(r);
      say(text ? "ok input " + *text : "ok input cancelled");
    } else if (c == "quit") {
      say("ok quit");
      return 0;
    } else {
      say("unknown command " + c);
    }
  }
}

// Reads a binary PPM (P6, maxval 255).
bool readPpm(const char* path, int& w, int& h, std::vector<uint8_t>& rgb) {
  std::ifstream f(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  if (!(f >> magic >> w >> h >> maxval) || magic != "P6" || maxval != 255) return false;
  f.get();
  rgb.resize(static_cast<size_t>(w) * h * 3);
  return static_cast<bool>(f.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size())));
}

int check(int argc, char** argv) {
  if (argc != 9) {
    std::fprintf(stderr, "usage: sdl_probe check SHOT.ppm WIDTH HEIGHT SCALE PICX PICY STRIPH\n");
    return 2;
  }
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  if (!readPpm(argv[2], w, h, rgb)) {
    std::fprintf(stderr, "check: cannot read %s\n", argv[2]);
    return 1;
  }
  const int wantW = std::atoi(argv[3]), wantH = std::atoi(argv[4]), s = std::atoi(argv[5]);
  const int px = std::atoi(argv[6]), py = std::atoi(argv[7]), stripH = std::atoi(argv[8]);
  if (w != wantW || h != wantH) {
    std::fprintf(stderr, "check: the window is %dx%d, expected %dx%d\n", w, h, wantW, wantH);
    return 1;
  }
  auto at = [&](int x, int y) {
    const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * w + x) * 3;
    return (static_cast<uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
  };
  // Every screen pixel of the picture shows its logical pixel.
  int bad = 0;
  for (int y = 0; y < 480 * s; ++y)
    for (int x = 0; x < 640 * s; ++x) {
      uint32_t want = zorv::probe::expectedPixel(x / s, y / s), got = at(px + x, py + y);
      if (got != want && bad++ < 5)
        std::fprintf(stderr, "check: screen (%d,%d) logical (%d,%d) is %06X, expected %06X\n", px + x, py + y, x / s,
                     y / s, got, want);
    }
  if (stripH > 0) {
    // The strip: its own background right of the entries, and some dark label ink at the left.
    for (int y = 0; y < stripH - s; ++y)
      for (int x = w * 3 / 4; x < w; ++x)
        if (at(x, y) != 0xF0F0F0 && bad++ < 10)
          std::fprintf(stderr, "check: strip (%d,%d) is %06X, expected F0F0F0\n", x, y, at(x, y));
    int ink = 0;
    for (int y = 0; y < stripH; ++y)
      for (int x = 0; x < 40 * s; ++x) ink += (at(x, y) & 0xFF) < 0x60;
    if (ink == 0) {
      std::fprintf(stderr, "check: the first menu label left no ink in the strip\n");
      ++bad;
    }
  }
  if (bad) {
    std::fprintf(stderr, "check: %d pixels differ\n", bad);
    return 1;
  }
  std::puts("check ok");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "check") == 0) return check(argc, argv);
  return run();
}
