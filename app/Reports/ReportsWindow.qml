import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Controls
import Pelkovox.Look

// The board of the user's own reports: an invitation to sign in, the loading and failure views,
// the list of reports under the hunter's header, and the page of one report with its thread.
// Texts from the service arrive escaped, with only their https links marked.
Rectangle {
    id: surface
    objectName: "Surface"

    property var texts: ({})
    // "signedOut", "loading", "failed", "list" or "report".
    property string pane: "signedOut"
    property bool dimmed: false
    property bool consentBanner: false
    property string emailBanner: ""
    property string failureText: ""
    property bool failureBack: false
    property var hunter: null
    property var reports: []
    property var report: null
    property bool replyShown: true
    property string replyLabel: ""
    property string replyText: ""
    property string replyStatus: ""
    property bool replySending: false
    // The open report's screenshots, then each message's: lists of {state: "loading", "ready" or
    // "failed", source}.
    property var galleries: []
    property bool nicknameEditing: false
    property bool nicknameSaving: false
    property string nicknameText: ""
    property string nicknameStatus: ""

    signal signInClicked()
    signal consentClicked()
    signal newReportClicked()
    signal rowClicked(real number)
    signal retryClicked()
    signal backClicked()
    signal replyOpenClicked()
    signal replyEdited(string text)
    signal sendReplyClicked()
    signal linkClicked(string link)
    signal showOnBoardClicked(bool show)
    signal escapePressed()
    signal nicknameChangeClicked()
    signal screenshotClicked(int gallery, int index)
    signal screenshotRetryClicked()
    signal nicknameSaveClicked(string nickname)
    signal nicknameCancelClicked()

    color: Look.brushes.ContentBrush
    focus: true
    Keys.onEscapePressed: surface.escapePressed()

    component Hint: Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Look.brushes.HintBrush
    }
    component Line: Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: Look.brushes.ItemBrush
    }
    // Escaped service text with its links; a click hands the link to the window, which opens
    // only https addresses.
    component Linked: Line {
        textFormat: Text.StyledText
        linkColor: Look.brushes.TitleBrush
        onLinkActivated: (link) => surface.linkClicked(link)
    }
    // A wrap of thumbnails: gallery 0 is the report's own, gallery 1 + n that of message n.
    component Gallery: Flow {
        id: shotFlow
        required property int gallery
        Layout.fillWidth: true
        visible: shots.length > 0
        readonly property var shots: surface.galleries.length > gallery ? surface.galleries[gallery] : []
        readonly property string prefix: gallery === 0 ? "reports.screenshot." : "reports.message." + (gallery - 1) + ".screenshot."
        Repeater {
            model: shotFlow.shots
            delegate: Item {
                required property var modelData
                required property int index
                width: thumbnail.width + 8
                height: thumbnail.height + 8
                Rectangle {
                    id: thumbnail
                    width: modelData.state === "ready" ? Math.max(shotButton.implicitWidth, 40)
                         : modelData.state === "failed" ? Math.min(failedColumn.implicitWidth + 12, 220) : 140
                    height: modelData.state === "failed" ? Math.max(failedColumn.implicitHeight + 12, 96) : 96
                    radius: 6
                    color: "#26000000"
                    ProgressBar {
                        anchors.centerIn: parent
                        width: 60
                        visible: modelData.state === "loading"
                        indeterminate: true
                    }
                    Controls.Button {
                        id: shotButton
                        objectName: shotFlow.prefix + index
                        visible: modelData.state === "ready"
                        padding: 0
                        flat: true
                        background: Rectangle { radius: 6; color: "transparent" }
                        Accessible.name: surface.texts.screenshotOpen || ""
                        Controls.ToolTip.text: surface.texts.screenshotOpen || ""
                        Controls.ToolTip.visible: hovered && Controls.ToolTip.text.length > 0
                        contentItem: Image {
                            height: 96
                            fillMode: Image.PreserveAspectFit
                            source: modelData.source
                        }
                        onClicked: surface.screenshotClicked(shotFlow.gallery, index)
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                    }
                    ColumnLayout {
                        id: failedColumn
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, 208)
                        visible: modelData.state === "failed"
                        spacing: 6
                        Hint {
                            horizontalAlignment: Text.AlignHCenter
                            text: surface.texts.screenshotFailed || ""
                        }
                        Button {
                            objectName: shotFlow.prefix + "retry." + index
                            Layout.alignment: Qt.AlignHCenter
                            font.pixelSize: 12
                            leftPadding: 8
                            rightPadding: 8
                            topPadding: 2
                            bottomPadding: 2
                            text: surface.texts.retry || ""
                            Controls.ToolTip.text: surface.texts.screenshotFailed || ""
                            Controls.ToolTip.visible: hovered && Controls.ToolTip.text.length > 0
                            onClicked: surface.screenshotRetryClicked()
                        }
                    }
                }
            }
        }
    }

    component Card: Rectangle {
        id: card
        default property alias content: cardStack.data
        property string title: ""
        Layout.fillWidth: true
        radius: 12
        color: Look.brushes.CardBrush
        implicitHeight: cardStack.implicitHeight + 24
        ColumnLayout {
            id: cardStack
            x: 16
            y: 12
            width: parent.width - 32
            spacing: 10
            Hint { text: card.title; visible: text.length > 0 }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 0

        ColumnLayout {
            objectName: "Banners"
            Layout.fillWidth: true
            Layout.bottomMargin: 12
            spacing: 8
            visible: surface.consentBanner || surface.emailBanner.length > 0

            Rectangle {
                objectName: "ConsentBanner"
                Layout.fillWidth: true
                visible: surface.consentBanner
                radius: 8
                color: Look.brushes.CardBrush
                implicitHeight: consentRow.implicitHeight + 20
                RowLayout {
                    id: consentRow
                    x: 12
                    y: 10
                    width: parent.width - 24
                    spacing: 12
                    Line { text: surface.texts.consentBanner || "" }
                    Button {
                        objectName: "reports.consent"
                        text: surface.texts.consentAction || ""
                        onClicked: surface.consentClicked()
                    }
                }
            }
            Rectangle {
                objectName: "EmailBanner"
                Layout.fillWidth: true
                visible: surface.emailBanner.length > 0
                radius: 8
                color: "#22ffffff"
                implicitHeight: emailText.implicitHeight + 20
                Line {
                    id: emailText
                    x: 12
                    y: 10
                    width: parent.width - 24
                    text: surface.emailBanner
                }
            }
        }

        Item {
            objectName: "Content"
            Layout.fillWidth: true
            Layout.fillHeight: true
            opacity: surface.dimmed ? 0.45 : 1
            enabled: !surface.dimmed

            ColumnLayout {
                objectName: "SignInView"
                visible: surface.pane === "signedOut"
                width: Math.min(parent.width, 560)
                spacing: 16
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    font.pixelSize: 22
                    font.weight: 700
                    color: Look.brushes.HeadingBrush
                    text: surface.texts.promoTitle || ""
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    lineHeight: 21
                    lineHeightMode: Text.FixedHeight
                    color: Look.brushes.ItemBrush
                    text: surface.texts.promoBody || ""
                }
                Button {
                    objectName: "reports.signIn"
                    text: surface.texts.signIn || ""
                    onClicked: surface.signInClicked()
                }
            }

            ColumnLayout {
                objectName: "LoadingView"
                visible: surface.pane === "loading"
                anchors.centerIn: parent
                spacing: 12
                ProgressBar {
                    Layout.preferredWidth: 220
                    Layout.alignment: Qt.AlignHCenter
                    indeterminate: true
                }
                Hint {
                    horizontalAlignment: Text.AlignHCenter
                    text: surface.texts.loading || ""
                }
            }

            ColumnLayout {
                objectName: "FailureView"
                visible: surface.pane === "failed"
                anchors.centerIn: parent
                width: Math.min(parent.width, 460)
                spacing: 14
                Line {
                    objectName: "FailureText"
                    horizontalAlignment: Text.AlignHCenter
                    text: surface.failureText
                }
                Button {
                    objectName: "reports.retry"
                    Layout.alignment: Qt.AlignHCenter
                    text: surface.texts.retry || ""
                    onClicked: surface.retryClicked()
                }
                Button {
                    objectName: "reports.failure.back"
                    Layout.alignment: Qt.AlignHCenter
                    visible: surface.failureBack
                    text: surface.texts.back || ""
                    onClicked: surface.backClicked()
                }
            }

            Controls.ScrollView {
                objectName: "ListPage"
                anchors.fill: parent
                visible: surface.pane === "list"
                contentWidth: availableWidth

                ColumnLayout {
                    width: parent.width
                    spacing: 16

                    Card {
                        objectName: "HeaderCard"
                        visible: surface.hunter !== null
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            RowLayout {
                                visible: !surface.nicknameEditing
                                spacing: 8
                                Line { Layout.fillWidth: false; text: surface.texts.nicknameLabel || "" }
                                Line {
                                    objectName: "reports.nickname"
                                    Layout.fillWidth: false
                                    font.weight: 600
                                    text: surface.hunter ? surface.hunter.name : ""
                                }
                                Button {
                                    objectName: "reports.nickname.change"
                                    font.pixelSize: 12
                                    leftPadding: 10
                                    rightPadding: 10
                                    topPadding: 3
                                    bottomPadding: 3
                                    text: surface.texts.nicknameChange || ""
                                    onClicked: surface.nicknameChangeClicked()
                                }
                            }
                            RowLayout {
                                visible: surface.nicknameEditing
                                spacing: 8
                                TextField {
                                    id: nicknameBox
                                    objectName: "reports.nickname.box"
                                    Layout.preferredWidth: 220
                                    font.pixelSize: 13
                                    enabled: !surface.nicknameSaving
                                    placeholderText: surface.texts.nicknameLabel || ""
                                    color: Look.brushes.ItemBrush
                                    placeholderTextColor: Look.brushes.HintBrush
                                    text: surface.nicknameText
                                    onTextChanged: if (text !== surface.nicknameText) surface.nicknameText = text
                                    onAccepted: surface.nicknameSaveClicked(text)
                                }
                                Button {
                                    objectName: "reports.nickname.save"
                                    font.pixelSize: 12
                                    leftPadding: 10
                                    rightPadding: 10
                                    topPadding: 3
                                    bottomPadding: 3
                                    enabled: !surface.nicknameSaving
                                    text: surface.texts.nicknameSave || ""
                                    onClicked: surface.nicknameSaveClicked(nicknameBox.text)
                                }
                                Button {
                                    objectName: "reports.nickname.cancel"
                                    font.pixelSize: 12
                                    leftPadding: 10
                                    rightPadding: 10
                                    topPadding: 3
                                    bottomPadding: 3
                                    text: surface.texts.nicknameCancel || ""
                                    onClicked: surface.nicknameCancelClicked()
                                }
                            }
                            Hint {
                                objectName: "NicknameStatus"
                                visible: text.length > 0
                                textFormat: Text.PlainText
                                text: surface.nicknameStatus
                            }
                        }
                        CheckBox {
                            objectName: "reports.showOnBoard"
                            text: surface.texts.showOnBoard || ""
                            checked: surface.hunter ? surface.hunter.showOnBoard : false
                            onClicked: surface.showOnBoardClicked(checked)
                        }
                        Hint {
                            objectName: "HeaderStatus"
                            visible: text.length > 0
                            text: surface.hunter ? surface.hunter.status : ""
                        }
                    }
                    Button {
                        objectName: "reports.new"
                        Layout.alignment: Qt.AlignRight
                        text: "+ " + (surface.texts.newReport || "")
                        onClicked: surface.newReportClicked()
                    }
                    Hint {
                        objectName: "reports.empty"
                        Layout.topMargin: 12
                        visible: surface.reports.length === 0
                        text: surface.texts.empty || ""
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Repeater {
                            model: surface.reports
                            delegate: Controls.Button {
                                required property var modelData
                                objectName: "reports.row." + modelData.number
                                Layout.fillWidth: true
                                leftPadding: 10
                                rightPadding: 10
                                topPadding: 8
                                bottomPadding: 8
                                Accessible.name: modelData.accessible
                                background: Rectangle {
                                    radius: 8
                                    color: parent.hovered ? Look.brushes.HoverBrush : "transparent"
                                }
                                contentItem: GridLayout {
                                    columns: 3
                                    rowSpacing: 2
                                    columnSpacing: 0
                                    Text {
                                        textFormat: Text.PlainText
                                        Layout.rowSpan: 2
                                        Layout.preferredWidth: 14
                                        Layout.alignment: Qt.AlignVCenter
                                        font.pixelSize: 9
                                        color: Look.brushes.PanelBorderBrush
                                        text: modelData.unread ? "●" : ""
                                    }
                                    Text {
                                        textFormat: Text.PlainText
                                        Layout.rowSpan: 2
                                        Layout.rightMargin: 10
                                        font.pixelSize: 13
                                        font.weight: 600
                                        color: Look.brushes.HintBrush
                                        text: "№" + modelData.number
                                    }
                                    Line {
                                        maximumLineCount: 2
                                        elide: Text.ElideRight
                                        textFormat: Text.PlainText
                                        text: modelData.title
                                    }
                                    Hint { text: modelData.status }
                                }
                                HoverHandler { cursorShape: Qt.PointingHandCursor }
                                onClicked: surface.rowClicked(modelData.number)
                            }
                        }
                    }
                }
            }

            Controls.ScrollView {
                objectName: "ReportPage"
                anchors.fill: parent
                visible: surface.pane === "report" && surface.report !== null
                contentWidth: availableWidth

                ColumnLayout {
                    width: parent.width
                    spacing: 16

                    Button {
                        objectName: "reports.back"
                        text: surface.texts.back || ""
                        onClicked: surface.backClicked()
                    }
                    Text {
                        objectName: "ReportHeading"
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        font.pixelSize: 20
                        font.weight: 700
                        color: Look.brushes.HeadingBrush
                        text: surface.report ? surface.report.heading : ""
                    }
                    Hint { textFormat: Text.PlainText; text: surface.report ? surface.report.hint : "" }
                    Card {
                        title: surface.texts.original || ""
                        Repeater {
                            model: surface.report ? surface.report.fields : []
                            delegate: ColumnLayout {
                                required property var modelData
                                Layout.fillWidth: true
                                spacing: 3
                                Hint { textFormat: Text.PlainText; text: modelData.label }
                                Linked { text: modelData.html }
                            }
                        }
                    }
                    Card {
                        objectName: "Gallery"
                        title: surface.texts.screenshots || ""
                        visible: surface.galleries.length > 0 && surface.galleries[0].length > 0
                        Gallery { gallery: 0 }
                    }
                    Hint { text: surface.texts.thread || "" }
                    Line {
                        visible: surface.report ? surface.report.messages.length === 0 : false
                        text: surface.texts.noMessages || ""
                    }
                    Repeater {
                        model: surface.report ? surface.report.messages : []
                        delegate: Rectangle {
                            required property var modelData
                            required property int index
                            objectName: "Message"
                            Layout.fillWidth: true
                            Layout.leftMargin: modelData.own ? 24 : 0
                            Layout.rightMargin: modelData.own ? 0 : 24
                            radius: 10
                            color: modelData.system ? "#14ffffff" : Look.brushes.CardBrush
                            implicitHeight: messageStack.implicitHeight + 20
                            Rectangle {
                                visible: modelData.own
                                width: 2
                                height: parent.height
                                color: Look.brushes.PanelBorderBrush
                            }
                            ColumnLayout {
                                id: messageStack
                                x: 14
                                y: 10
                                width: parent.width - 28
                                spacing: 6
                                RowLayout {
                                    spacing: 8
                                    Text {
                                        font.pixelSize: 12
                                        font.weight: 600
                                        textFormat: Text.PlainText
                                        color: modelData.own ? Look.brushes.PanelBorderBrush : Look.brushes.HeadingBrush
                                        text: modelData.author
                                    }
                                    Hint { Layout.fillWidth: false; text: modelData.time; visible: text.length > 0 }
                                }
                                Linked { visible: text.length > 0; text: modelData.html }
                                Gallery { gallery: index + 1 }
                            }
                        }
                    }
                    Button {
                        objectName: "reports.reply.open"
                        visible: !surface.replyShown
                        text: surface.replyLabel
                        onClicked: surface.replyOpenClicked()
                    }
                    ColumnLayout {
                        objectName: "ReplyArea"
                        Layout.fillWidth: true
                        visible: surface.replyShown
                        spacing: 10
                        TextArea {
                            objectName: "reports.reply.text"
                            Layout.fillWidth: true
                            Layout.minimumHeight: 72
                            wrapMode: TextEdit.Wrap
                            enabled: !surface.replySending
                            placeholderText: surface.texts.replyPlaceholder || ""
                            Accessible.name: placeholderText
                            color: Look.brushes.ItemBrush
                            placeholderTextColor: Look.brushes.HintBrush
                            background: Rectangle {
                                radius: 8
                                color: Look.brushes.CardBrush
                                border.color: Look.brushes.SeparatorBrush
                            }
                            text: surface.replyText
                            // Written back at once, so that the window's reset of the reply
                            // (after a send, on another report) always reaches the box.
                            onTextChanged: if (text !== surface.replyText) {
                                surface.replyText = text
                                surface.replyEdited(text)
                            }
                        }
                        ScreenshotPicker {
                            objectName: "ReplyPicker"
                            enabled: !surface.replySending
                        }
                        RowLayout {
                            spacing: 12
                            Button {
                                objectName: "reports.reply.send"
                                enabled: !surface.replySending
                                text: surface.texts.send || ""
                                onClicked: surface.sendReplyClicked()
                            }
                            Hint {
                                objectName: "ReplyStatus"
                                Layout.alignment: Qt.AlignVCenter
                                text: surface.replyStatus
                            }
                        }
                    }
                }
            }
        }
    }
}
