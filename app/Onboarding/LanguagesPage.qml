import QtQuick
import Pelkovox.Look

// The translation languages: a headline, when the models come, the languages card its owner puts
// into the holder, and the limit.
Column {
    id: page
    property alias title: stepTitle.title
    property alias downloadsAfterNext: downloadsText.text
    property alias limit: limitText.text

    spacing: 14

    StepTitle {
        id: stepTitle
        width: page.width
    }
    Line {
        id: downloadsText
        objectName: "DownloadsAfterNext"
        width: page.width
    }
    Item {
        objectName: "SectionHolder"
        width: page.width
        height: childrenRect.height
    }
    Line {
        id: limitText
        objectName: "Limit"
        width: page.width
    }
}
