// paint_headless.cpp — headless: the paint primitives of view/paint.h, recorded.
#include "headless/headless.h"

namespace glimmora {

namespace {

// One recording serves the whole process. Paint and speaker calls go to separate lists, so each
// list keeps its own order but nothing tells how a sound fell between two paint calls.
Recording calls;

void paint(PaintCall call)
{
    calls.paints.push_back(std::move(call));
}

}  // namespace

const Recording& recording()
{
    return calls;
}

// Empties the same object recording() refers to, so a caller who wants calls from an earlier frame
// must copy them first.
void clear_recording()
{
    calls.paints.clear();
    calls.speakers.clear();
}

void record_speaker(SpeakerCall call)
{
    calls.speakers.push_back(call);
}

void paint_clear(Colour colour)
{
    paint({PaintCall::CLEAR, colour, 0, 0, 0, 0, 0, TEXT_SMALL, ALIGN_LEFT, {}});
}

void paint_filled_rectangle(float x1, float y1, float x2, float y2, Colour colour)
{
    paint({PaintCall::FILLED_RECTANGLE, colour, x1, y1, x2, y2, 0, TEXT_SMALL, ALIGN_LEFT, {}});
}

void paint_rectangle(float x1, float y1, float x2, float y2, Colour colour, float thickness)
{
    paint({PaintCall::RECTANGLE, colour, x1, y1, x2, y2, thickness, TEXT_SMALL, ALIGN_LEFT, {}});
}

void paint_line(float x1, float y1, float x2, float y2, Colour colour, float thickness)
{
    paint({PaintCall::LINE, colour, x1, y1, x2, y2, thickness, TEXT_SMALL, ALIGN_LEFT, {}});
}

void paint_filled_circle(float cx, float cy, float radius, Colour colour)
{
    // The radius travels in x2, and y2 stays 0.
    paint({PaintCall::FILLED_CIRCLE, colour, cx, cy, radius, 0, 0, TEXT_SMALL, ALIGN_LEFT, {}});
}

void paint_text(TextSize size, Colour colour, float x, float y, TextAlign align, const char* text)
{
    // PaintCall holds a std::string, so the text is copied here and the caller may reuse its
    // buffer at once; text must not be null.
    paint({PaintCall::TEXT, colour, x, y, 0, 0, 0, size, align, text});
}

}  // namespace glimmora
