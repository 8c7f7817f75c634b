// The text display on paper: at printer resolution every column of its tables stays on the page.
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "ViewTestSupport.h"
#include "data/ScriptedPrompter.h"
#include "views/text/TalViewText.h"

using namespace viewtest;

namespace {

// The horizontal runs of ink in rows [y0, y1] that are separated by more than `gap` pixels.
int InkRuns(const QImage& image, int y0, int y1, int gap)
{
    int runs = 0, blank = gap + 1;
    for (int x = 0; x < image.width(); ++x) {
        bool inked = false;
        for (int y = y0; y <= y1 && !inked; ++y)
            inked = qGray(image.pixel(x, y)) < 128;
        if (inked && blank > gap)
            ++runs;
        blank = inked ? 0 : blank + 1;
    }
    return runs;
}

TEST(TextDisplayPrint, EveryColumnOfTheTableReachesThePage)
{
    ScriptedPrompter prompts;
    SetPrompter(&prompts);
    CTalDocument doc;
    doc.AddDataSet(MakeGainSet({{100, -3, -45}}));
    {
        CTalViewText view(&doc, nullptr);
        // The top of a letter page at 600 dpi: the text starts there.
        QImage page(5100, 1600, QImage::Format_RGB32);
        page.setDotsPerMeterX(23622);
        page.setDotsPerMeterY(23622);
        page.fill(Qt::white);
        QPainter painter(&page);
        PrintArea area;
        area.right = 5100;
        area.bottom = 6600;
        area.widthMM = 215;
        area.heightMM = 279;
        view.PrintText(painter, area);
        const int charWidth = int(QFontMetricsF(painter.font(), &page).averageCharWidth());
        painter.end();

        // The last inked line is the node-2 row: frequency, node, voltage, dB and phase.
        int bottom = page.height() - 1;
        while (bottom > 0 && InkRuns(page, bottom, bottom, 0) == 0)
            --bottom;
        int top = bottom;
        while (top > 0 && InkRuns(page, top - 1, top - 1, 0) > 0)
            --top;
        ASSERT_GT(bottom, 0);
        EXPECT_EQ(InkRuns(page, top, bottom, 2 * charWidth), 5);
    }
    SetPrompter(nullptr);
}

}  // namespace
