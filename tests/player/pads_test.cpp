// The pads: key mapping, direction codes and axes, edges, and the two pads' independence.
#include <gtest/gtest.h>

#include "player/host/pads.h"
#include "platform/message.h"

namespace zorv::player {
namespace {

namespace key = platform::key;

TEST(Pads, DirectionAndAxesForEveryCombination) {
  struct Case {
    bool left, right, up, down;
    // Codes count in eighths of a turn from down (0) through left (2), up (4) and right (6), with
    // -1 for none. Opposite keys cancel in the code, but not on the axes, where right and down
    // win: left, right and up together give code 4 with axes 127 and -127.
    int32_t direction, axisX, axisY;
  } cases[] = {
      {0, 0, 0, 0, -1, 0, 0},     {0, 0, 1, 0, 4, 0, -127},     {0, 0, 0, 1, 0, 0, 127},
      {0, 0, 1, 1, -1, 0, 127},   {1, 0, 0, 0, 2, -127, 0},     {1, 0, 1, 0, 3, -127, -127},
      {1, 0, 0, 1, 1, -127, 127}, {1, 0, 1, 1, 2, -127, 127},   {0, 1, 0, 0, 6, 127, 0},
      {0, 1, 1, 0, 5, 127, -127}, {0, 1, 0, 1, 7, 127, 127},    {0, 1, 1, 1, 6, 127, 127},
      {1, 1, 0, 0, -1, 127, 0},   {1, 1, 1, 0, 4, 127, -127},   {1, 1, 0, 1, 0, 127, 127},
      {1, 1, 1, 1, -1, 127, 127},
  };
  for (const Case& c : cases) {
    Pads pads;
    pads.key(key::Numpad0 + 4, c.left);
    pads.key(key::Numpad0 + 6, c.right);
    pads.key(key::Numpad0 + 8, c.up);
    pads.key(key::Numpad0 + 2, c.down);
    // Key events only change what is held; the pad shows them after the next sample.
    pads.sampleGame();
    const Pad& p = pads.game();
    EXPECT_EQ(p.direction, c.direction) << c.left << c.right << c.up << c.down;
    EXPECT_EQ(p.axisX, c.axisX) << c.left << c.right << c.up << c.down;
    EXPECT_EQ(p.axisY, c.axisY) << c.left << c.right << c.up << c.down;
    EXPECT_EQ(directionCode(c.left, c.right, c.up, c.down), c.direction);
  }
}

TEST(Pads, KeysAndTheFieldsTheySet) {
  struct Case {
    int32_t key;
    // A pointer to the member, so one loop can check the held state and the edge of every key.
    // Arrow keys and keypad digits share the same fields.
    int32_t Pad::*field;
  } cases[] = {
      {key::Numpad0 + 8, &Pad::up},      {key::Numpad0 + 2, &Pad::down}, {key::Numpad0 + 4, &Pad::left},
      {key::Numpad0 + 6, &Pad::right},   {key::Up, &Pad::up},            {key::Down, &Pad::down},
      {key::Left, &Pad::left},           {key::Right, &Pad::right},      {'Z', &Pad::z},
      {'X', &Pad::x},                    {'C', &Pad::c},                 {'V', &Pad::v},
      {key::Numpad0 + 7, &Pad::keypad7}, {key::Numpad0 + 9, &Pad::keypad9}, {'Q', &Pad::q},
  };
  for (const Case& c : cases) {
    Pads pads;
    // The result tells whether the key is mapped, which the unmapped keys at the end check from
    // the other side.
    EXPECT_TRUE(pads.key(c.key, true));
    pads.sampleGame();
    EXPECT_EQ(pads.game().*c.field, 1) << std::hex << c.key;
    EXPECT_EQ(pads.gameEdges().*c.field, 1) << std::hex << c.key;
    pads.key(c.key, false);
    pads.sampleGame();
    EXPECT_EQ(pads.game().*c.field, 0) << std::hex << c.key;
  }
  Pads pads;
  for (int32_t unmapped : {int32_t{'A'}, key::Numpad0 + 5, key::Enter, key::Space, key::Numpad0 + 1})
    EXPECT_FALSE(pads.key(unmapped, true));
}

TEST(Pads, EdgesLastOneSampleAndDirectionChangesAreReported) {
  Pads pads;
  // Takes a sample with nothing held, for the next one to be compared with.
  pads.sampleGame();
  pads.key('Z', true);
  pads.key(key::Numpad0 + 8, true);
  pads.sampleGame();
  EXPECT_EQ(pads.gameEdges().z, 1);
  EXPECT_EQ(pads.gameEdges().up, 1);
  // The edge of the direction is the new code itself when it has changed, and -1 when it has not.
  EXPECT_EQ(pads.gameEdges().direction, 4);
  pads.sampleGame();  // still held: no edges
  EXPECT_EQ(pads.gameEdges().z, 0);
  EXPECT_EQ(pads.gameEdges().up, 0);
  EXPECT_EQ(pads.gameEdges().direction, -1);
  EXPECT_EQ(pads.game().z, 1);
  // Up is still held, so adding right changes the code from 4 to 5, while only right has an edge
  // of its own.
  pads.key(key::Numpad0 + 6, true);  // up-right
  pads.sampleGame();
  EXPECT_EQ(pads.gameEdges().direction, 5);
  EXPECT_EQ(pads.gameEdges().right, 1);
  pads.key(key::Numpad0 + 8, false);
  pads.key(key::Numpad0 + 6, false);
  pads.sampleGame();
  EXPECT_EQ(pads.gameEdges().direction, -1);  // changed to "none", which is -1 as well
  EXPECT_EQ(pads.game().direction, -1);
}

TEST(Pads, ControlAndGamePadsKeepTheirOwnEdges) {
  Pads pads;
  pads.sampleControl();
  pads.sampleGame();
  pads.key('Q', true);
  pads.sampleControl();
  // The second sample uses up the edge on the control pad, and the game pad must still report it
  // afterwards.
  pads.sampleControl();
  EXPECT_EQ(pads.controlEdges().q, 0);
  pads.sampleGame();  // the game pad has not seen the press yet
  EXPECT_EQ(pads.gameEdges().q, 1);
  pads.reset();  // the key is still down: the next sample sees a new press
  pads.sampleControl();
  EXPECT_EQ(pads.controlEdges().q, 1);
}

}  // namespace
}  // namespace zorv::player
