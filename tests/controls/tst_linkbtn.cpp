#include "controls/linkbtn.h"

#include <QTest>

namespace {
// Whether any pixel of the button is within a few steps of colour (antialiasing).
struct Paint {
    QImage img;
    bool has(const QColor& colour) const
    {
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                if (qAbs(c.red() - colour.red()) <= 10 && qAbs(c.green() - colour.green()) <= 10
                    && qAbs(c.blue() - colour.blue()) <= 10)
                    return true;
            }
        return false;
    }
    // Nothing drawn at the corners: no border or fill of the button's own.
    bool cornersClear() const
    {
        return img.pixelColor(0, 0).alpha() == 0 && img.pixelColor(img.width() - 1, img.height() - 1).alpha() == 0;
    }
};

Paint paint(LinkBtn& btn)
{
    return Paint{btn.grab().toImage()};
}
} // namespace

class TestLinkBtn : public QObject {
    Q_OBJECT
private slots:
    // Link-coloured text, a darker blue under the mouse; no frame, background or focus ring.
    void looksLikeALink()
    {
        QWidget host;
        LinkBtn btn(&host);
        btn.setText(QStringLiteral("Privacy policy"));
        btn.resize(btn.sizeHint() + QSize(20, 10));
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QVERIFY(btn.isFlat());
        QCOMPARE(btn.focusPolicy(), Qt::NoFocus);

        const QColor link(86, 167, 232);
        const QColor hover(0x00, 0x78, 0xd7);
        const Paint normal = paint(btn);
        QVERIFY(normal.has(link));
        QVERIFY(!normal.has(hover));
        QVERIFY(normal.cornersClear());

        QCursor::setPos(btn.mapToGlobal(btn.rect().center()));
        QTRY_VERIFY(btn.underMouse());
        QTest::qWait(50);   // the hover events that follow the move
        const Paint hovered = paint(btn);
        QVERIFY(hovered.has(hover));
        QVERIFY(!hovered.has(link));
        QVERIFY(hovered.cornersClear());
    }
};

QTEST_MAIN(TestLinkBtn)
#include "tst_linkbtn.moc"
