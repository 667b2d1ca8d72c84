import QtQuick
import Pelkovox.Look

// The wizard's usage-consent page: what is counted, the reports' consent and where to change it
// later. The answer buttons live in the window's footer.
Column {
    id: page
    property alias summary: summaryText.text
    property alias localQueue: localQueueText.text
    property alias reportToggle: reportToggle.text
    property alias reportsCaption: reportsCaptionText.text
    property alias changeLater: changeLaterText.text
    property alias title: stepTitle.title
    property alias reportConsent: reportToggle.checked
    property bool newsletterShown: false
    property alias newsletterToggle: newsletterToggle.text
    property alias newsletterCaption: newsletterCaptionText.text
    readonly property alias newsletter: newsletterToggle.checked
    // The login window's form: the full counters description and the reports' explanation in
    // place of the wizard's summary, caption and details.
    property bool loginForm: false
    // Key-cap pieces: one list per bullet or sentence.
    property var counters: []
    property var explain: []
    property var reportBullets: []
    property alias linksThisRun: linksText.text
    property string detailsHeader
    signal reportConsentToggled(bool consent)
    signal newsletterToggled()

    spacing: loginForm ? 12 : 8

    // Scrolls the view that holds the page just far enough that the opened details' first
    // footnote shows whole; nothing happens where nothing scrolls the page.
    function revealLinks() {
        if (!details.expanded || !detailsLinks.visible)
            return
        let view = page.parent
        while (view && !(view instanceof Flickable))
            view = view.parent
        if (!view)
            return
        // Columns place their children once a frame, so the footnote that just appeared has no
        // place yet: the columns between it and the view lay out what changed first.
        for (let item = detailsLinks.parent; item && item !== view; item = item.parent) {
            if (typeof item.forceLayout === "function")
                item.forceLayout()
        }
        const top = detailsLinks.mapToItem(view.contentItem, 0, 0).y
        const bottom = top + detailsLinks.height
        let y = view.contentY
        if (bottom > y + view.height)
            y = bottom - view.height
        if (top < y)
            y = top
        view.contentY = Math.max(0, Math.min(y, view.contentHeight - view.height))
    }

    StepTitle {
        id: stepTitle
        width: page.width
    }
    Card {
        objectName: "Counters"
        width: page.width
        compact: true
        visible: page.loginForm
        Column {
            id: countersColumn
            width: parent.width
            spacing: 5
            Repeater {
                model: page.counters
                delegate: Bullet {
                    required property var modelData
                    width: countersColumn.width
                    KeyCapRichText {
                        width: parent.width
                        pieces: modelData
                        fontSize: 13
                        foreground: Kit.brush("ItemBrush")
                    }
                }
            }
        }
    }
    Footnote {
        id: linksText
        objectName: "LinksThisRun"
        width: page.width
        visible: page.loginForm
    }
    Card {
        width: page.width
        compact: true
        visible: !page.loginForm
        Line {
            id: summaryText
            objectName: "Summary"
            width: parent.width
        }
    }
    Footnote {
        id: localQueueText
        objectName: "LocalQueue"
        width: page.width
    }
    Card {
        width: page.width
        compact: true
        Column {
            width: parent.width
            spacing: 5
            CheckBox {
                id: reportToggle
                objectName: "ReportToggle"
                width: parent.width
                font.weight: 600
                onToggled: page.reportConsentToggled(checked)
            }
            Footnote {
                id: reportsCaptionText
                objectName: "ReportsCaption"
                width: parent.width
                visible: !page.loginForm
            }
            Repeater {
                model: page.loginForm ? page.explain : []
                delegate: KeyCapRichText {
                    required property var modelData
                    width: reportToggle.width
                    pieces: modelData
                    fontSize: 12
                    foreground: Kit.brush("CaptionBrush")
                }
            }
        }
    }
    Card {
        width: page.width
        compact: true
        visible: page.newsletterShown
        Column {
            width: parent.width
            spacing: 5
            CheckBox {
                id: newsletterToggle
                objectName: "NewsletterToggle"
                width: parent.width
                checked: true
                font.weight: 600
                onToggled: page.newsletterToggled()
            }
            Footnote {
                id: newsletterCaptionText
                width: parent.width
            }
        }
    }
    Footnote {
        id: changeLaterText
        objectName: "ChangeLater"
        width: page.width
    }
    Card {
        id: details
        objectName: "Details"
        property bool expanded: false
        width: page.width
        compact: true
        visible: !page.loginForm
        // Opened at the foot of a short window, the details would unfold below its visible area.
        onExpandedChanged: if (expanded) Qt.callLater(page.revealLinks)
        Column {
            id: detailsColumn
            width: parent.width
            spacing: 5
            Text {
                textFormat: Text.PlainText
                id: detailsHeaderText
                objectName: "DetailsHeader"
                width: detailsColumn.width
                wrapMode: Text.Wrap
                text: (details.expanded ? "▾  " : "▸  ") + page.detailsHeader
                font.pixelSize: 13
                color: Kit.brush("ItemBrush")
                TapHandler { onTapped: details.expanded = !details.expanded }
            }
            Footnote {
                id: detailsLinks
                objectName: "DetailsLinks"
                width: detailsColumn.width
                visible: details.expanded
                text: page.linksThisRun
            }
            Repeater {
                model: details.expanded ? page.reportBullets : []
                delegate: Bullet {
                    required property var modelData
                    width: detailsColumn.width
                    KeyCapRichText {
                        width: parent.width
                        pieces: modelData
                        fontSize: 12
                        foreground: Kit.brush("CaptionBrush")
                    }
                }
            }
        }
    }
}
