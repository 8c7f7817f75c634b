#include "views/text/TalViewText.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextCursor>
#include <algorithm>
#include <cmath>

#include "data/TalDocument.h"
#include "views/base/ViewPrinting.h"
#include "views/command/CommandIds.h"
#include "views/exchange/DataExchange.h"

namespace {

// One tab stop every 70 dialog units (a dialog unit is a quarter of the average character width).
constexpr int kTabStopDialogUnits = 70;

}  // namespace

CTalViewText::CTalViewText(CTalDocument* document, QWidget* parent) : CTalView(document, parent)
{
    m_fields.displayMode = "Text";
    m_edit = new QPlainTextEdit(this);
    m_edit->setReadOnly(true);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_edit->setFrameShape(QFrame::Box);
    m_edit->setTabStopDistance(kTabStopDialogUnits * QFontMetrics(m_edit->font()).averageCharWidth() / 4.0);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // The display's focus is the edit's. Taking it on every refresh or paint would pull the
    // focus, and with it the active window, away from another display of the same document.
    setFocusProxy(m_edit);
    AttachToDocument();
    Refresh();
}

std::string CTalViewText::Text() const
{
    QString text = m_edit->toPlainText();
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text.toStdString();
}

void CTalViewText::Refresh()
{
    m_edit->setGeometry(rect());
    QString text = QString::fromStdString(m_doc->GetTextDescription());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_edit->setPlainText(text);
}

void CTalViewText::OnUpdate(int)
{
    Refresh();
}

void CTalViewText::RefreshDescriptionDialog(int index)
{
    CTalView::RefreshDescriptionDialog(index);
    Refresh();
}

void CTalViewText::paintEvent(QPaintEvent*)
{
    m_edit->setGeometry(rect());
}

void CTalViewText::resizeEvent(QResizeEvent* event)
{
    CTalView::resizeEvent(event);
    m_edit->setGeometry(rect());
}

QImage CTalViewText::RenderPicture()
{
    return grab().toImage();
}

bool CTalViewText::OnCommand(int id)
{
    switch (id) {
    case cmd::EditCopy: {
        QString selected = m_edit->textCursor().selectedText();
        // The edit reports line breaks as paragraph separators.
        selected.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
        if (!selected.isEmpty())
            QGuiApplication::clipboard()->setText(selected);
        return true;
    }
    case cmd::EditSelectAll:
        m_edit->selectAll();
        return true;
    case cmd::VoltageFormat:
    case cmd::ShowAll:
    case cmd::AddRandomData:
    case cmd::FilePrint:
    case cmd::FilePrintPreview:
        return CTalView::OnCommand(id);
    case cmd::EditPaste:
    case cmd::ExportMatlab:
    case cmd::ImportMatlab:
    case cmd::MailTo:
        return exchange::OnCommand(*this, id);
    default:
        return false;
    }
}

bool CTalViewText::OnUpdateCommand(int id, CommandUi& ui)
{
    switch (id) {
    case cmd::EditCopy:
        ui = CommandUi{};
        ui.enabled = m_edit->textCursor().hasSelection();
        return true;
    case cmd::EditSelectAll:
        ui = CommandUi{};
        return true;
    case cmd::VoltageFormat:
    case cmd::ShowAll:
    case cmd::AddRandomData:
    case cmd::FilePrint:
    case cmd::FilePrintPreview:
        return CTalView::OnUpdateCommand(id, ui);
    case cmd::EditPaste:
    case cmd::ExportMatlab:
    case cmd::ImportMatlab:
    case cmd::MailTo:
        return exchange::OnUpdateCommand(*this, id, ui);
    default:
        return false;
    }
}

void CTalViewText::PrintOn(QPrinter& printer)
{
    QPainter painter(&printer);
    if (!painter.isActive())
        return;
    PrintArea area;
    area.right = printer.width();
    area.bottom = printer.height();
    area.widthMM = printer.widthMM();
    area.heightMM = printer.heightMM();
    PrintText(painter, area);
}

void CTalViewText::PrintText(QPainter& painter, const PrintArea& area) const
{
    const QRect viewport = PrintViewport(area, CurrentPageSetup());
    const LogicalMapping m(viewport.left(), viewport.top(), viewport.width(), viewport.height());
    const QRect target(QPoint(m.DeviceX(50), m.DeviceY(50)), QPoint(m.DeviceX(950), m.DeviceY(950)));
    painter.setClipRect(target);
    // Tab stops every 70 dialog units of the font as this device measures it: Qt's own tab
    // expansion puts them inches apart at printer resolution, and every column after the first
    // two falls off the page.
    const QFontMetricsF metrics(painter.font(), painter.device());
    const qreal tab = std::max(1.0, kTabStopDialogUnits * metrics.averageCharWidth() / 4.0);
    qreal y = target.top() + metrics.ascent();
    for (const QString& line : m_edit->toPlainText().split(QLatin1Char('\n'))) {
        if (y - metrics.ascent() > target.bottom())
            break;
        qreal x = target.left();
        const QStringList cells = line.split(QLatin1Char('\t'));
        for (int i = 0; i < cells.size(); ++i) {
            if (i > 0)
                x = target.left() + (std::floor((x - target.left()) / tab) + 1) * tab;
            painter.drawText(QPointF(x, y), cells[i]);
            x += metrics.horizontalAdvance(cells[i]);
        }
        y += metrics.lineSpacing();
    }
}
