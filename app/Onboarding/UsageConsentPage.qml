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
    signal reportConsentToggled(bool consent)
    signal newsletterToggled()

    spacing: 8

    StepTitle {
        id: stepTitle
        width: page.width
    }
    Card {
        width: page.width
        compact: true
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
}
