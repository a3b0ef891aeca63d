/*
 * Draws one line of text with cairo inside the label's rectangle, over either a bitmap or a filled
 * and framed rectangle. Every setter compares before assigning, through setAndMarkIfChanged or the
 * text check, so only a real change marks the label dirty, and draw clears that state after
 * painting. draw selects the font before textOrigin measures, because the extents depend on the
 * selected face and size; the text is then placed by its horizontal alignment and a baseline that
 * centres capitals in the inset area.
 */
#include "ui/CTextLabel.h"

#include <cstring>

#include "ui/CBitmap.h"

namespace {

// Cairo takes components in 0..1, so each 0..255 channel is divided by 255, and the colour's own
// alpha is scaled by the extra one: alpha 128 with 0.5 gives about 0.25.
void setSourceColor(cairo_t* cairo, const CColor& color, float alpha) {
    cairo_set_source_rgba(cairo, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                          color.alpha / 255.0 * alpha);
}

}  // namespace

// A null initial text is stored as an empty string, so getText never returns null.
CTextLabel::CTextLabel(const CRect& viewSize, const char* initialText, CBitmap* backgroundBitmap,
                       std::int32_t labelStyle)
    : CControl(viewSize, nullptr, -1, backgroundBitmap), text(initialText ? initialText : ""), style(labelStyle) {}

void CTextLabel::setText(const char* newText) {
    const char* replacement = newText ? newText : "";
    // Only a repeat of non-empty text is skipped; setting an empty label to empty again still
    // marks it dirty.
    if (!text.empty() && text == replacement) return;
    text = replacement;
    setDirty(true);
}

void CTextLabel::setFont(const CFontDesc& newFont) { setAndMarkIfChanged(font, newFont); }
void CTextLabel::setFontColor(const CColor& color) { setAndMarkIfChanged(fontColor, color); }
void CTextLabel::setBackColor(const CColor& color) { setAndMarkIfChanged(backColor, color); }
void CTextLabel::setFrameColor(const CColor& color) { setAndMarkIfChanged(frameColor, color); }
void CTextLabel::setHoriAlign(CHoriTxtAlign align) { setAndMarkIfChanged(horiAlign, align); }

void CTextLabel::selectFont(cairo_t* cairo) const {
    cairo_select_font_face(cairo, font.name.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cairo, font.size);
    // Antialiasing is set through a font options object that is applied to the context and
    // destroyed right after.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cairo, options);
    cairo_font_options_destroy(options);
}

CPoint CTextLabel::textOrigin(cairo_t* cairo) const {
    cairo_text_extents_t capital;
    // The height of a capital M drives vertical centring, and the text's x_advance gives the width
    // used for alignment.
    cairo_text_extents(cairo, "M", &capital);
    cairo_text_extents_t extents;
    cairo_text_extents(cairo, text.c_str(), &extents);

    CRect area = size;
    area.inset(textInset.x, textInset.y);
    // The baseline centres the capitals vertically; without a capital height, use the size.
    const CCoord capHeight = capital.height;
    // With an area from 0 to 20 and capitals 8 high, the baseline is 20 - (10 - 4) = 14, so
    // capitals span 6..14; with no capital height and a 12-point font it falls back to 20 - (10 -
    // 6) - 1 = 15.
    const CCoord baseline = capHeight > 0 ? area.bottom - (area.getHeight() / 2 - capHeight / 2)
                                          : area.bottom - (area.getHeight() / 2 - font.size / 2) - 1;
    CCoord x = area.left;
    // For an area from 0 to 100 and an advance of 40, centred text starts at 30, right-aligned at
    // 60 and left-aligned at 0.
    if (horiAlign == kCenterText)
        x = area.left + area.getWidth() / 2 - extents.x_advance / 2;
    else if (horiAlign == kRightText)
        x = area.right - extents.x_advance;
    return {x, baseline};
}

void CTextLabel::drawFrameAndBack(cairo_t* cairo) const {
    cairo_rectangle(cairo, size.left, size.top, size.getWidth(), size.getHeight());
    setSourceColor(cairo, backColor, 1.0f);
    cairo_fill(cairo);
    if (style & kNoFrame) return;
    // The frame is offset by half a pixel and shrunk by one, so the 1-pixel stroke lands on whole
    // pixels just inside the filled edge.
    cairo_rectangle(cairo, size.left + 0.5, size.top + 0.5, size.getWidth() - 1, size.getHeight() - 1);
    setSourceColor(cairo, frameColor, 1.0f);
    cairo_set_line_width(cairo, 1.0);
    cairo_stroke(cairo);
}

void CTextLabel::draw(CDrawContext* context) {
    cairo_t* cairo = context->getCairo();
    cairo_save(cairo);
    // A bitmap replaces the fill and frame; a transparent label without one draws only its text.
    if (background) {
        background->draw(context, size);
    } else if (!transparent) {
        // Fill and frame go into a group painted with the global alpha, so a parent's fade applies
        // once to both and their overlap does not blend twice.
        cairo_push_group(cairo);
        drawFrameAndBack(cairo);
        cairo_pop_group_to_source(cairo);
        cairo_paint_with_alpha(cairo, context->getGlobalAlpha());
    }
    // kNoTextStyle hides only the text; the background is still drawn.
    if (!text.empty() && !(style & kNoTextStyle)) {
        CRect area = size;
        area.inset(textInset.x, textInset.y);
        // Long text is clipped to the inset area, and the clip ends at cairo_restore.
        context->clipToPixels(area);
        selectFont(cairo);
        const CPoint origin = textOrigin(cairo);
        setSourceColor(cairo, fontColor, context->getGlobalAlpha());
        cairo_move_to(cairo, origin.x, origin.y);
        cairo_show_text(cairo, text.c_str());
    }
    cairo_restore(cairo);
    setDirty(false);
}

bool CTextLabel::isTypeOf(const char* className) const {
    // Also answers to CParamDisplay, so checks by that name accept a label.
    return std::strcmp(className, "CTextLabel") == 0 || std::strcmp(className, "CParamDisplay") == 0 ||
           CControl::isTypeOf(className);
}
