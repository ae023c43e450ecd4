// The real-window probe. `sdl_probe` opens the SDL window titled "zorv-probe", takes commands from
// standard input (one a line: pattern, menu on|off, full on|off, fit fill|whole, settle, cursor,
// box ask|lines40|unowned, timed box, input, bench, quit) and prints every message it receives as "msg KIND A B", and "ok ..." when a
// command is done. `sdl_probe check ...` and `sdl_probe check-own ...` check screenshots (see below).
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <cstring>
#include <deque>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/sjis.h"
#include "platform/scale_filter.h"
#include "platform/sdl/message_box.h"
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

// The boxes the probe shows (texts in Shift-JIS, as the programs hand them over) and the checker draws.
struct BoxRequest {
  std::string titleSjis, textSjis;
  Buttons buttons;
  bool owned;
};

const BoxRequest* boxRequest(const std::string& kind) {
  static const BoxRequest ask{"\x8fI\x97\xb9\x8am\x94""F",                                  // 終了確認
                              "\x8fI\x97\xb9\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81H\nQuit now?",  // 終了しますか？
                              Buttons::YesNo, true};
  static const BoxRequest lines40 = [] {
    BoxRequest r{"\x83G\x83\x89\x81[", "", Buttons::Ok, true};  // エラー
    for (int i = 1; i <= 40; ++i)
      r.textSjis += "\x8ds " + std::to_string(i) + (i < 40 ? "\n" : "");  // 行 N
    return r;
  }();
  static const BoxRequest unowned{"\x8bN\x93\xae\x83G\x83\x89\x81[",  // 起動エラー
                                  "\x93\xaf\x8e\x9e\x82\xc9\x93\xf1\x82\xc2\x8e\xc0\x8ds\x82\xb5\x82\xc8\x82\xa2"
                                  "\x82\xc5\x82\xad\x82\xbe\x82\xb3\x82\xa2",  // 同時に二つ実行しないでください
                                  Buttons::Ok, false};
  // The box of the engine test's scenario: mesbox "窓の中の箱です","お知らせ".
  static const BoxRequest notice{"\x82\xa8\x92m\x82\xe7\x82\xb9",
                                 "\x91\x8b\x82\xcc\x92\x86\x82\xcc\x94\xa0\x82\xc5\x82\xb7", Buttons::Ok, true};
  if (kind == "notice") return &notice;
  if (kind == "ask") return &ask;
  if (kind == "lines40") return &lines40;
  if (kind == "unowned") return &unowned;
  return nullptr;
}

void say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

// The pattern as one whole present, or (tiles) as small presents a display refresh apart, each then
// shown alone, over a picture of another colour, the way an animated cursor changes the window.
void presentPattern(Window& w, bool tiles = false) {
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
  if (tiles) {
    std::vector<uint8_t> grey(big.size(), 0x80);
    w.presentBottomUp24(grey.data(), 640, 480, stride, Rect{0, 0, 640, 480}, 0, 0);
    for (int y = 0; y < 480; y += 60)
      for (int x = 0; x < 640; x += 80) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        w.presentBottomUp24(big.data(), 640, 480, stride, Rect{x, y, 80, 60}, x, y);
      }
  } else {
    w.presentBottomUp24(big.data(), 640, 480, stride, Rect{0, 0, 640, 480}, 0, 0);
  }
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

  SDL_Joystick* pad = nullptr;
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
    if (c == "pattern" || c == "pattern tiles") {
      presentPattern(w, c == "pattern tiles");
      say("ok " + c);
    } else if (c == "menu on" || c == "menu off") {
      w.attachMenu(c == "menu on");
      say("ok " + c);
    } else if (c == "full on" || c == "full off") {
      bool done = w.setFullScreen(c == "full on");
      say("ok " + c + (done ? " done" : " failed"));
    } else if (c == "fit fill" || c == "fit whole") {
      w.setPictureFit(c == "fit fill" ? PictureFit::FillScreen : PictureFit::WholeSteps);
      say("ok " + c);
    } else if (c == "pad") {
      // A game pad plugged in while the program runs: SDL's virtual device, mapped as a standard pad.
      SDL_VirtualJoystickDesc desc{};
      desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
      desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
      desc.naxes = SDL_CONTROLLER_AXIS_MAX;
      desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
      const int index = SDL_JoystickAttachVirtualEx(&desc);
      pad = index < 0 ? nullptr : SDL_JoystickOpen(index);
      say(pad ? "ok pad" : std::string("pad failed: ") + SDL_GetError());
    } else if ((c == "pad a down" || c == "pad a up" || c == "pad down down" || c == "pad down up") && pad) {
      const int button = c.rfind("pad a", 0) == 0 ? SDL_CONTROLLER_BUTTON_A : SDL_CONTROLLER_BUTTON_DPAD_DOWN;
      SDL_JoystickSetVirtualButton(pad, button, c.ends_with(" down") ? 1 : 0);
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
    } else if (c == "timed box") {
      // Under the box only timers and media notifications are dispatched; the rest waits its turn.
      int timers = 0, media = 0, other = 0;
      q.setHandler([&](const Message& got) {
        if (got.kind == MsgKind::Timer && got.a == 9) ++timers;
        else if (got.kind == MsgKind::MediaNotify) ++media;
        else ++other;
      });
      q.post(Message{MsgKind::Char, 'z', 0});
      q.post(Message{MsgKind::MediaNotify, 1, 0});
      q.setTimer(9, 20);
      say("ok box open");
      Answer a = w.messageBox(boxRequest("ask")->titleSjis, boxRequest("ask")->textSjis, Buttons::YesNo);
      q.killTimer(9);
      q.setHandler(nullptr);
      say(std::string("ok timed ") + (a == Answer::Yes ? "yes" : "no") + " timers " + (timers >= 5 ? "ran" : "stopped") +
          " media " + std::to_string(media) + " other " + std::to_string(other));
    } else if (c.rfind("box ", 0) == 0) {
      const BoxRequest* r = boxRequest(c.substr(4));
      if (!r) {
        say("unknown box " + c.substr(4));
        continue;
      }
      say("ok box open");
      Answer a = w.messageBox(r->titleSjis, r->textSjis, r->buttons, r->owned);
      say(std::string("ok box ") + (a == Answer::Yes ? "yes" : a == Answer::No ? "no" : "ok"));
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

struct Shot {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  uint32_t at(int x, int y) const {
    const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * w + x) * 3;
    return (static_cast<uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
  }
};

// Reads a binary PPM (P6, maxval 255); says so on stderr when it cannot.
std::optional<Shot> readShot(const char* path) {
  std::ifstream f(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  Shot shot;
  bool ok = (f >> magic >> shot.w >> shot.h >> maxval) && magic == "P6" && maxval == 255;
  if (ok) {
    f.get();
    shot.rgb.resize(static_cast<size_t>(shot.w) * shot.h * 3);
    ok = static_cast<bool>(f.read(reinterpret_cast<char*>(shot.rgb.data()), static_cast<std::streamsize>(shot.rgb.size())));
  }
  if (!ok) {
    std::fprintf(stderr, "check: cannot read %s\n", path);
    return std::nullopt;
  }
  return shot;
}

// Whether the shot has the size expected of WHAT; says so on stderr when not.
bool sizeIs(const Shot& shot, int w, int h, const char* what) {
  if (shot.w == w && shot.h == h) return true;
  std::fprintf(stderr, "check: the %s is %dx%d, expected %dx%d\n", what, shot.w, shot.h, w, h);
  return false;
}

// A check's exit code and last line from its count of differing pixels.
int verdict(int bad) {
  if (bad) {
    std::fprintf(stderr, "check: %d pixels differ\n", bad);
    return 1;
  }
  std::puts("check ok");
  return 0;
}

// The box as our renderer draws it, laid out for scale k in an area of outW x outH pixels.
std::optional<Canvas> drawBox(const std::string& kind, int k, int outW, int outH) {
  const BoxRequest* r = boxRequest(kind);
  std::string why;
  auto text = TextRenderer::create(&why);
  if (!r || !text) {
    std::fprintf(stderr, "check: no box %s (%s)\n", kind.c_str(), why.c_str());
    return std::nullopt;
  }
  MessageBoxView view(text.get(), zorv::sjisToUtf8(r->titleSjis), zorv::sjisToUtf8(r->textSjis), r->buttons);
  view.layout(k, outW, outH);
  Canvas c;
  view.draw(c);
  if (kind == "lines40" && !view.scrolls()) {
    std::fprintf(stderr, "check: the 40 lines should scroll\n");
    return std::nullopt;
  }
  return c;
}

// Counts (and reports the first few of) the box's pixels that differ from the canvas placed at (bx, by).
int compareBox(const Shot& shot, const Canvas& box, int bx, int by) {
  int bad = 0;
  for (int y = 0; y < box.height; ++y)
    for (int x = 0; x < box.width; ++x) {
      uint32_t want = box.at(x, y) & 0xFFFFFF, got = shot.at(bx + x, by + y);
      if (got != want && bad++ < 5)
        std::fprintf(stderr, "check: box pixel (%d,%d) is %06X, expected %06X\n", x, y, got, want);
    }
  return bad;
}

// sdl_probe check SHOT.ppm WIDTH HEIGHT SCALE PICX PICY STRIPH [BOX]: the window shows the pattern at
// that scale and place (and the strip), and with BOX that box centred on it exactly as drawn here.
int check(int argc, char** argv) {
  if (argc != 9 && argc != 10) {
    std::fprintf(stderr, "usage: sdl_probe check SHOT.ppm WIDTH HEIGHT SCALE PICX PICY STRIPH [BOX]\n");
    return 2;
  }
  auto read = readShot(argv[2]);
  if (!read) return 1;
  const Shot& shot = *read;
  const int wantW = std::atoi(argv[3]), wantH = std::atoi(argv[4]), s = std::atoi(argv[5]);
  const int px = std::atoi(argv[6]), py = std::atoi(argv[7]), stripH = std::atoi(argv[8]);
  const int w = shot.w;
  if (!sizeIs(shot, wantW, wantH, "window")) return 1;
  auto at = [&](int x, int y) { return shot.at(x, y); };
  int bad = 0;
  Rect box{};
  if (argc == 10) {
    auto canvas = drawBox(argv[9], s, wantW, wantH);
    if (!canvas) return 1;
    box = placeBox(Rect{px, py, 640 * s, 480 * s}, wantW, wantH, canvas->width, canvas->height);
    if (box.x < 0 || box.y < 0 || box.x + box.w > wantW || box.y + box.h > wantH) {
      std::fprintf(stderr, "check: the box (%d,%d %dx%d) leaves the window\n", box.x, box.y, box.w, box.h);
      return 1;
    }
    bad += compareBox(shot, *canvas, box.x, box.y);
  }
  auto inBox = [&](int x, int y) { return x >= box.x && y >= box.y && x < box.x + box.w && y < box.y + box.h; };
  // Every screen pixel of the picture outside the box shows its logical pixel.
  for (int y = 0; y < 480 * s; ++y)
    for (int x = 0; x < 640 * s; ++x) {
      if (inBox(px + x, py + y)) continue;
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
  return verdict(bad);
}

// sdl_probe check-screen SHOT.ppm WIDTH HEIGHT PICX PICY PICW PICH TOP: the shot (of the screen or a
// window) shows the pattern at PICWxPICH through the sharp filter at (PICX, PICY), exactly, and black
// everywhere else below its first TOP rows (a menu strip, not looked at).
int checkScreen(int argc, char** argv) {
  if (argc != 10) {
    std::fprintf(stderr, "usage: sdl_probe check-screen SHOT.ppm WIDTH HEIGHT PICX PICY PICW PICH TOP\n");
    return 2;
  }
  auto read = readShot(argv[2]);
  if (!read) return 1;
  const Shot& shot = *read;
  const Rect pic{std::atoi(argv[5]), std::atoi(argv[6]), std::atoi(argv[7]), std::atoi(argv[8])};
  const int top = std::atoi(argv[9]);
  if (!sizeIs(shot, std::atoi(argv[3]), std::atoi(argv[4]), "shot")) return 1;
  if (pic.w <= 0 || pic.h <= 0 || pic.x < 0 || pic.y < 0 || pic.x + pic.w > shot.w || pic.y + pic.h > shot.h) {
    std::fprintf(stderr, "check: the picture (%d,%d %dx%d) leaves the shot\n", pic.x, pic.y, pic.w, pic.h);
    return 1;
  }
  std::vector<uint32_t> client(640 * 480), want(static_cast<size_t>(pic.w) * pic.h);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) client[static_cast<size_t>(y) * 640 + x] = zorv::probe::expectedPixel(x, y);
  scaleSharp(PixelsIn{client.data(), 640, 480, 640}, PixelsOut{want.data(), pic.w, pic.h, pic.w});
  int bad = 0;
  for (int y = top; y < shot.h; ++y)
    for (int x = 0; x < shot.w; ++x) {
      const bool inside = x >= pic.x && y >= pic.y && x < pic.x + pic.w && y < pic.y + pic.h;
      const uint32_t expected = inside ? want[static_cast<size_t>(y - pic.y) * pic.w + (x - pic.x)] : 0;
      if (shot.at(x, y) != expected && bad++ < 5)
        std::fprintf(stderr, "check: (%d,%d) is %06X, expected %06X (%s)\n", x, y, shot.at(x, y), expected,
                     inside ? "picture" : "border");
    }
  return verdict(bad);
}

// sdl_probe check-own SHOT.ppm BOX DESKW DESKH: a box's own window shows exactly that box.
int checkOwn(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: sdl_probe check-own SHOT.ppm BOX DESKW DESKH\n");
    return 2;
  }
  auto read = readShot(argv[2]);
  if (!read) return 1;
  const Shot& shot = *read;
  auto canvas = drawBox(argv[3], 1, std::atoi(argv[4]), std::atoi(argv[5]));
  if (!canvas) return 1;
  if (!sizeIs(shot, canvas->width, canvas->height, "box window")) return 1;
  return verdict(compareBox(shot, *canvas, 0, 0));
}

// sdl_probe check-box SHOT.ppm BOX WIDTH HEIGHT SCALE PICX PICY: a window of any picture shows BOX
// centred on it exactly as drawn here.
int checkBox(int argc, char** argv) {
  if (argc != 9) {
    std::fprintf(stderr, "usage: sdl_probe check-box SHOT.ppm BOX WIDTH HEIGHT SCALE PICX PICY\n");
    return 2;
  }
  auto read = readShot(argv[2]);
  if (!read) return 1;
  const Shot& shot = *read;
  const int w = std::atoi(argv[4]), h = std::atoi(argv[5]), s = std::atoi(argv[6]);
  if (!sizeIs(shot, w, h, "window")) return 1;
  auto canvas = drawBox(argv[3], s, w, h);
  if (!canvas) return 1;
  Rect box = placeBox(Rect{std::atoi(argv[7]), std::atoi(argv[8]), 640 * s, 480 * s}, w, h, canvas->width,
                      canvas->height);
  return verdict(compareBox(shot, *canvas, box.x, box.y));
}

// sdl_probe buttons BOX WIDTH HEIGHT SCALE PICX PICY: the centres of the box's buttons in the window,
// "X Y" each, for clicks.
int buttons(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: sdl_probe buttons BOX WIDTH HEIGHT SCALE PICX PICY\n");
    return 2;
  }
  const BoxRequest* r = boxRequest(argv[2]);
  auto text = TextRenderer::create();
  if (!r || !text) return 1;
  const int w = std::atoi(argv[3]), h = std::atoi(argv[4]), s = std::atoi(argv[5]);
  MessageBoxView view(text.get(), zorv::sjisToUtf8(r->titleSjis), zorv::sjisToUtf8(r->textSjis), r->buttons);
  view.layout(s, w, h);
  Rect box = placeBox(Rect{std::atoi(argv[6]), std::atoi(argv[7]), 640 * s, 480 * s}, w, h, view.width(), view.height());
  for (int i = 0; i < (r->buttons == Buttons::Ok ? 1 : 2); ++i) {
    Rect b = view.buttonRect(i);
    std::printf("%d %d\n", box.x + b.x + b.w / 2, box.y + b.y + b.h / 2);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "check") == 0) return check(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "check-own") == 0) return checkOwn(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "buttons") == 0) return buttons(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "check-box") == 0) return checkBox(argc, argv);
  if (argc > 1 && std::strcmp(argv[1], "check-screen") == 0) return checkScreen(argc, argv);
  return run();
}
