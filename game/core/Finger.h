#pragma once
// Finger: taps, drags and pinches played through the engine's input, as a
// player's finger makes them, frame by frame. Nothing is called directly: the
// event system routes the touches to the interface and the camera reads them,
// exactly as on a phone. The simulator, the screenshot and the tests use it.
//
//   Gesture ............ one gesture, parsed from the command line
//     tap PATH           the centre of the interface control at PATH, or of the
//                        collider of the port object at PATH as the camera shows it
//                        ("Win_MainWindow/Root/Bottom/btnCollect")
//     tap X,Y            a screen point
//     drag X1,Y1,X2,Y2   press, move in a straight line, release
//     pinch D1,D2[,X,Y]  two fingers D1 pixels apart (about X,Y, default the
//                        screen's centre) move to D2 apart, then lift
//   Finger::Play ....... plays a gesture, running the frames it takes
//
// Screen points are pixels with the origin at the bottom-left, y up (as the
// engine's Screen).
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"

struct Gesture {
    enum class Kind { Tap, Drag, Pinch };
    Kind kind = Kind::Tap;
    std::string path;  // a tap on a control; empty for a tap on `from`
    engine::Vector2 from, to;
    float fromDistance = 0, toDistance = 0;
    std::optional<engine::Vector2> center;  // a pinch's middle; none: the screen's centre

    // "tap PATH", "drag X1,Y1,X2,Y2", "pinch D1,D2[,X,Y]" as the command line
    // gives them (`kind` "tap", `arg` the rest); none (with `error`) when malformed.
    static std::optional<Gesture> Parse(const std::string& kind, const std::string& arg, std::string& error);
    // The gesture as it was written ("tap Win_MainWindow/Root/Bottom/btnCollect").
    std::string Describe() const;
};

struct FingerResult {
    bool ok = false;
    // What went wrong, or what the tap hit instead of its control.
    std::string message;
};

class Finger {
public:
    // Frames a moving finger takes from press to release.
    static constexpr int kMoveFrames = 10;
    // Frames the pinching fingers rest at their end distance before lifting.
    static constexpr int kHoldFrames = 10;

    // Plays `gesture`, calling `frame` once per frame it takes. A tap on a
    // control answers whether the control was under the finger (when it is
    // covered, the tap still lands on what covers it, as a real one would).
    static FingerResult Play(const Gesture& gesture, const std::function<void()>& frame);

    // Where the centre of the control at `path` is on the screen; none (with `error`) when it is
    // missing, inactive or not on a screen canvas.
    static std::optional<engine::Vector2> ControlPoint(const std::string& path, std::string& error);

private:
    static FingerResult Tap(const Gesture& gesture, const std::function<void()>& frame);
    static void Drag(engine::Vector2 from, engine::Vector2 to, const std::function<void()>& frame);
    static void Pinch(const Gesture& gesture, const std::function<void()>& frame);
};
