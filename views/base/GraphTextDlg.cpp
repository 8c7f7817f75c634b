#include "views/base/GraphTextDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSizeGrip>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

#include "views/base/ViewPainter.h"

namespace {

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;

QString FromStored(const std::string& text)
{
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

}  // namespace

CGraphTextDlg::CGraphTextDlg(int dataSetNumber, const std::string& text, QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    auto* header = new QHBoxLayout;
    m_title = new QLabel(this);
    m_title->installEventFilter(this);
    auto* close = new QToolButton(this);
    close->setText(QStringLiteral("x"));
    close->setAutoRaise(true);
    header->addWidget(m_title, 1);
    header->addWidget(close);
    layout->addLayout(header);
    m_edit = new QPlainTextEdit(this);
    m_edit->installEventFilter(this);
    layout->addWidget(m_edit, 1);
    layout->addWidget(new QSizeGrip(this), 0, Qt::AlignRight | Qt::AlignBottom);
    SetNumber(dataSetNumber);
    SetText(text);
    m_fontHeight = m_edit->fontMetrics().height();
    resize(220, 120);
    connect(close, &QToolButton::clicked, this, [this] { emit closeRequested(this); });
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_settingText)
            emit textEdited(this);
    });
}

void CGraphTextDlg::SetNumber(int dataSetNumber)
{
    m_title->setText(QStringLiteral("%1  Description:").arg(dataSetNumber));
}

QString CGraphTextDlg::Title() const
{
    return m_title->text();
}

void CGraphTextDlg::SetText(const std::string& text)
{
    const QString shown = FromStored(text);
    if (m_edit->toPlainText() == shown)
        return;
    m_settingText = true;
    m_edit->setPlainText(shown);
    m_settingText = false;
}

std::string CGraphTextDlg::Text() const
{
    QString s = m_edit->toPlainText();
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return s.toStdString();
}

bool CGraphTextDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::FocusOut)
        emit textEdited(this);
    if (watched == m_title && m_captionDrag.Filter(*this, event))
        return true;
    return QFrame::eventFilter(watched, event);
}

namespace {

// The text's lines broken at blanks so that each fits the width (a longer word stands alone).
std::vector<std::string> WrapToWidth(const ViewPainter& dc, const QString& text, int width)
{
    std::vector<std::string> lines;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        std::string line;
        for (const QString& word : paragraph.split(QLatin1Char(' '))) {
            const std::string candidate = line.empty() ? word.toStdString() : line + " " + word.toStdString();
            if (!line.empty() && dc.GetTextExtent(candidate).cx > width) {
                lines.push_back(line);
                line = word.toStdString();
            } else {
                line = candidate;
            }
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

void CGraphTextDlg::Paint(ViewPainter& dc, const LogicalRect& rect) const
{
    if (rect.IsEmpty())
        return;
    // As the window shows it: its font scaled with the box, lines wrapped at the box's width,
    // everything kept inside the box.
    dc.Save();
    dc.ClipTo(rect);
    dc.FillRect(rect, kWhite);
    dc.SelectFont(-std::max(1, m_fontHeight * rect.Height() / std::max(1, height())));
    dc.SetTextColor(kBlack);
    dc.SetBkColor(kWhite);
    const int line = dc.GetTextExtent("X").cy;
    const int margin = std::max(2, dc.GetTextExtent(" ").cx);
    dc.TextOut(rect.left + 2, rect.top + 2, " " + Title().toStdString());
    const int under = rect.top + 2 + line + line / 6;
    int y = under + line / 6;
    for (const std::string& text : WrapToWidth(dc, m_edit->toPlainText(), rect.Width() - 2 * margin)) {
        if (y >= rect.bottom)
            break;
        dc.TextOut(rect.left + margin, y, text);
        y += line;
    }
    dc.SelectPen(kBlack, 2);
    dc.Rectangle(rect);
    dc.Line(rect.left, under, rect.right, under);
    dc.Restore();
}
