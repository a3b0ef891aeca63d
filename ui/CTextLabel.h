// One line of text in a rectangle: font colour, optional background and frame, alignment.
// Setting the same text again leaves the label clean, so status passes cost nothing.
#pragma once

#include <string>

#include "ui/CColor.h"
#include "ui/CControl.h"
#include "ui/CFontDesc.h"
#include "ui/ViewStyles.h"

class CTextLabel : public CControl {
public:
    CTextLabel(const CRect& size, const char* text = nullptr, CBitmap* backgroundBitmap = nullptr,
               std::int32_t style = 0);

    void setText(const char* newText);
    const char* getText() const { return text.c_str(); }

    void setFont(const CFontDesc& newFont);
    const CFontDesc& getFont() const { return font; }
    void setFontColor(const CColor& color);
    const CColor& getFontColor() const { return fontColor; }
    void setBackColor(const CColor& color);
    const CColor& getBackColor() const { return backColor; }
    void setFrameColor(const CColor& color);
    const CColor& getFrameColor() const { return frameColor; }
    void setHoriAlign(CHoriTxtAlign align);
    CHoriTxtAlign getHoriAlign() const { return horiAlign; }
    void setTextInset(const CPoint& inset) { textInset = inset; }
    void setStyle(std::int32_t newStyle) { style = newStyle; }
    std::int32_t getStyle() const { return style; }
    void setAntialias(bool state) { antialias = state; }

    void draw(CDrawContext* context) override;
    bool isTypeOf(const char* className) const override;

    // Where the text starts: x of its left edge and y of its baseline, in parent coordinates.
    CPoint textOrigin(cairo_t* cairo) const;

private:
    template <typename T>
    void setAndMarkIfChanged(T& member, const T& newValue) {
        if (member == newValue) return;
        member = newValue;
        setDirty(true);
    }
    void drawFrameAndBack(cairo_t* cairo) const;
    void selectFont(cairo_t* cairo) const;

    std::string text;
    CFontDesc font;
    CColor fontColor = kWhiteCColor;
    CColor backColor = kBlackCColor;
    CColor frameColor = kBlackCColor;
    CHoriTxtAlign horiAlign = kCenterText;
    CPoint textInset;
    std::int32_t style;
    bool antialias = true;
};
