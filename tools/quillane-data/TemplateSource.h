// The template descriptions of data/templates: a readable text per category that the data tool
// turns into a template collection, using the built-in shape library, style library and fonts.
//
//   # a comment
//   template 600 300 background #FFFFFF
//   shape shield at 20 20 180 280 style Gold
//   text "Company Name" font "Montserrat Bold" at 200 90 580 170 align left fill #1E3A5F
//
// "template W H" starts a template with a canvas of W by H pixels; "background #RRGGBB" or
// "background none" (transparent) may follow. Each "shape NAME" (a library item by name) or
// "text "WORDS"" line after it adds an object on top of the ones before, placed by "at X0 Y0
// X1 Y1", a rectangle in canvas pixels from the top left: a shape is stretched to fill it, a
// text is fitted inside it and keeps its proportions. Settings are applied in line order, so
// a "style NAME" of the style library comes first and explicit settings after it change it:
//   fill #C | gradient #TOP #BOTTOM | radial #CENTRE #EDGE    the fill
//   stroke #C WIDTH          an outline WIDTH canvas pixels wide
//   shadow #C DISTANCE       a soft drop shadow below right
//   glow #C SIZE             an outer glow
//   inglow #C SIZE           an inner glow
//   emboss SIZE              a bevel lit from above
//   gloss                    the highlight over the upper part
//   opacity PERCENT
//   rotate DEGREES           clockwise about the rectangle's centre, or about a canvas
//                            point with "around X Y" after the angle
// A shape may say "stretch" right after its rectangle: a rectangle of another aspect than the
// item's own is then meant, not a slip the content check reports. Only plain figures (a
// square drawn as a bar, a circle as an ellipse) and rules take any aspect; a drawing stays
// close to its own, as a stretch distorts it.
// Texts also take "font "FACE"" (required; a face name of the font table), then, ahead of the
// other settings: "align left|center|right" (where the text sits in its rectangle; it grows
// from its centre when edited), "spacing PERCENT" (extra room after each letter, in percent of
// the font's height; negative sets it tighter than the font's own spacing and kerning) and
// "warp arch|bulge|arc-upper|arc-lower|circle-inside|circle-outside [AMOUNT]" (circle-inside
// runs over the top of a circle, circle-outside under it, both upright; AMOUNT in percent, 75
// unless given, bends them further).
#pragma once

#include "scene/OwnedList.h"

#include <string>
#include <vector>

class PqStyleLib;
class ShapeLib;
class SImage;
class TmpScene;

// The libraries a description refers to; fonts are looked up in the font table.
struct TemplateLibs {
    ShapeLib* shapes = nullptr;
    PqStyleLib* styles = nullptr;
};

// What a description says about an object beyond what the scene keeps: where it was asked to
// go and, for a shape, its library item's own proportions. The content check reads these.
struct ObjectNote {
    int line = 0;                          // of the description
    std::string item;                      // the shape's library item; empty for a text
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the "at" rectangle, canvas pixels
    float ownAspect = 0;                   // the item's width over its height (shapes)
    bool stretch = false;                  // another aspect is meant
};

struct TemplateNote {
    int line = 0;
    std::vector<ObjectNote> objects;  // in the order of the template's objects
};

// Appends one new template per "template" line to out (they stay there also after an error),
// and its note to notes when given. Returns an error text naming the line, empty on success.
std::string ReadTemplateSource(const std::string& text, const TemplateLibs& libs, OwnedList<TmpScene>& out,
                               std::vector<TemplateNote>* notes = nullptr);

// Loads every font file of the folder into the font table, skipping files already loaded.
// Returns how many faces the table holds from the folder.
int LoadTemplateFonts(const std::string& folder);

// Renders the template's canvas at the scale into img (created at the canvas's size) over its
// background colour, or over transparency when asked or when the template has none.
// Returns 0 or an error code.
int RenderTemplate(TmpScene& t, SImage& img, bool transparent, float scale = 1.0f);
