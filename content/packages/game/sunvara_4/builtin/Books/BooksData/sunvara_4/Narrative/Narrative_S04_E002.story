// Villa Sunvara: First Light, episode 2, "The Cellar Door".
// The morning after the key in the night. The player asks round the villa (on the villa map) who goes down to the
// cellar, gives the goat that rules the yard its first name, and that night follows the candlelight down the steps:
// it is Aurelio, rehearsing the harvest toast he has dreaded for years, to an audience of barrels and one goat. The
// harvest supper hears the toast, and the night ends with the one the player chooses. The book ends here.
//
// Reads episode 1's $s04001_road, $s04001_dress and $s04001_cellar.
// Read by the season's end:
//   $s04002_asked    whom the player asked in the morning: "nadia", "kasimir", "belen" or "aurelio" (premium)
//   $s04002_goat     the goat's name, as the player gave it
//   $s04002_cellar   what the player did on the cellar steps: "stay" (heard the toast) or "leave" (kept the secret)
//   $s04002_partner  whom the harvest night ends with: "aurelio", "nadia", "kasimir" (premium), "belen" or "none"

=== S04_E002
tags: mystery

if $playername == null or $playername == ""
  set $playername = "Alex"
end
@ scene DAYWEAR terrace_day In
Morning at the villa(MC) bells from the valley, a rooster with no sense of timing, and bread. Again.
if $s04001_cellar == "listen"
  Me (thinking): A lantern, a shadow, a door opened just wide enough for one. I didn't dream it.
else
  Me (thinking): I slept like a stone. But in the middle of the night a key turned. I'm almost sure it did.
end
@ actor nadia_happy right
Nadia (happy): You're up! Coffee's in the pot, bread's on the table, and Aurelio has been in the vines since five.
if $s04001_dress == "bought"
  Nadia (excited): The wine-red outfit is hanging in your wardrobe. I ironed it. I also talked to it. It's settling in.
else
  Nadia (serious): The trunk is still sulking, by the way. I gave it a biscuit. It didn't help.
end
Me (suspicious): Nadia, who goes down to the cellar at night?
Nadia (surprised): At night? Nobody. The cellar's locked at night. For the wine.
Me (thinking): Word for word what Aurelio said. Like a line somebody learned.
Nadia (suspicious): Although... somebody has been eating the biscuits. And it isn't the trunk.
@ goout nadia
Me (thinking): Four people, one key and a cellar. Somebody here knows. Where do I ask first?
@ optionGroup clue
@ optionPrices C
@ openVilla day
choose
  - Kitchen: NADIA
      set $s04002_asked = "nadia"
      -> S04_E002_Kitchen
  - Garden: KASIMIR
      set $s04002_asked = "kasimir"
      -> S04_E002_Garden
  - Lounge: BELEN
      set $s04002_asked = "belen"
      -> S04_E002_Lounge
  - *&Terrace: AURELIO
      set $s04002_asked = "aurelio"
      -> S04_E002_Vines
end

=== S04_E002_Kitchen
@ scene DAYWEAR kitchen_day In
The kitchen is all copper pans and flour. Nadia is kneading dough as if it owes her money.
@ actor nadia_suspicious right
Nadia (suspicious): You want to know about the cellar. Fine. Look at the steps.
Me (surprised): Flour. Footprints in flour, going down. And coming back up.
Nadia (serious): Two feet, and four little ones with hooves. Either we have a very small ghost, or...
Me (thinking): Or somebody takes the goat to the cellar at night. That's either a clue or a cry for help.
Nadia (happy): I say it's my aunt. She'd haunt a cellar. She'd haunt it in a good dress.
@ affinity nadia 1 show
-> S04_E002_Goat

=== S04_E002_Garden
@ scene DAYWEAR garden_day In
By the fountain, Kasimir is peeling an apple in one long, perfect curl.
@ actor kasimir_happy right
if $s04001_road == "ask"
  Kasimir (happy): The one who asked if the goat was friendly! Nobody ever asks. It's been the talk of the valley.
else
  Kasimir (serious): You're the one who trusted the map. Brave. I drew that map. I was guessing about the chapels.
  Me (angry): You drew it? There were three chapels!
  Kasimir (happy): There were two when I drew it. They keep building them.
end
Me (suspicious): Kasimir, who goes down to the cellar at night?
Kasimir (suspicious): The goat comes up every morning with a cork in its mouth. It doesn't open the door itself.
Kasimir (serious): I asked it once. It looked at me for a long time. I went home.
@ affinity kasimir 1 show
-> S04_E002_Goat

=== S04_E002_Lounge
@ scene DAYWEAR lounge_day In
Belen is at the desk in the lounge with the villa's accounts, three pencils and a face that allows no rounding.
@ actor belen_serious right
Belen (serious): Candles. Three a night, gone from the store. I count them. I count everything.
Me (surprised): Who steals three candles a night?
Belen (suspicious): Someone who wants light but not the lamps. Lamps show under a door. Candles don't.
Belen (happy): If you're going down there, take me. Or don't. I don't mind. I mind a little.
@ affinity belen 1 show
-> S04_E002_Goat

=== S04_E002_Vines
@ scene DAYWEAR terrace_day In
From the terrace you can see where the garden gives up and the vines begin. Aurelio is tasting a grape, eyes closed.
@ actor aurelio_happy right
Aurelio (happy): Six more days. Then it's sugar, and noise, and everyone wanting me to say something.
Me (surprised): Say something?
Aurelio (serious): At the harvest supper. The owner gives the toast. My grandmother's toasts made grown men cry.
Aurelio (sad): Mine made a grown man leave. He said he'd left the oven on. He doesn't have an oven.
Me (happy): And the cellar? At night?
Aurelio (embarrassed): If you hear anything tonight, don't come down. Please. It's... for the wine.
@ affinity aurelio 2 show
-> S04_E002_Goat

=== S04_E002_Goat
@ scene DAYWEAR garden_day In
At noon the goat takes my hat. It doesn't run. It simply walks away with it, like someone who was owed a hat.
@ actor kasimir_serious right
Kasimir (serious): It likes you. It only steals from the people it likes. It has never stolen from me.
Me (thinking): The goat is chewing my hat and looking straight at me. It has the eyes of a bank manager.
Me (suspicious): What's its name?
Kasimir (surprised): Name? It's never had one. Aurelio says a name would go to its head.
Kasimir (happy): You give it one. It took your hat: that makes you family. Family names the goat.
@ objectName $s04002_goat
Kasimir (excited): {$s04002_goat}! It looked up. It's never looked up for anything but apples.
Me (happy): {$s04002_goat}, give me back my hat.
The goat considers this, and eats the brim.
@ goout all
-> S04_E002_Night

=== S04_E002_Night
@ scene SLEEP bedroom_night In
Midnight. The villa creaks like a ship. Then, right below my window, a key.
@ playSound S04_Key_Turn
Me (thinking): A candle's glow under the cellar door. Whoever it is, this time I'm going to see them.
@ scene SLEEP cellar_night In
The steps are cold and the air smells of oak and old summers. Barrels in rows, like an audience. Candles on each.
Aurelio (outscreen): Friends. Neighbours. People who have come for the food...
@ actor aurelio_embarrassed right
Aurelio (surprised): {$playername}! What are you... you're not supposed to be here. Nobody is supposed to be here.
if $s04002_asked == "aurelio"
  Me (embarrassed): You said don't come down. It's the surest way to get someone to come down.
else
  Me (surprised): You're making a speech. To the barrels.
end
Aurelio (embarrassed): It's the harvest toast. I practise on the barrels. The barrels don't laugh.
Aurelio (serious): The goat comes too. Kasimir says you named it {$s04002_goat}. {$s04002_goat} yawns when I'm boring.
Aurelio (sad): Last year I stopped in the middle. Everyone waited. I slept down here for a week after.
Me (thinking): So that was the week in the cellar. Not a secret. Stage fright, with a padlock.
choose
  - me_happy: Sit on a barrel. "Go on, then. From the top."
      set $s04002_cellar = "stay"
      Aurelio (serious): Friends. Neighbours. This year the grapes were late, the rain was rude, and we came anyway.
      Me (happy): Good! Slower. And look up. Look at a barrel you like.
      Aurelio (happy): To the vines, who forgive us. And to whoever found us by accident, and stayed.
      Me (surprised): That last part wasn't in the speech.
      Aurelio (embarrassed): It is now.
      @ affinity aurelio 2 show
  - me_serious: Leave him his secret. Some things want the dark.
      set $s04002_cellar = "leave"
      Me (serious): I didn't see anything. I was never here. Good night, barrels.
      Aurelio (happy): Thank you. Really. And... maybe the goat was here. The goat sees everything.
      @ affinity aurelio 1 show
end
@ goout all
-> S04_E002_Harvest

=== S04_E002_Harvest
@ scene PARTYWEAR terrace_night In
@ playerDress DAYWEAR
Six days later the whole valley comes for the harvest supper, with baskets, cousins and opinions.
Me (thinking): Lanterns in the fig tree, music, a table for forty. I should dress for it.
@ closet PARTYWEAR
@ actor nadia_excited left
if dressClass("harvest")
  Nadia (excited): Look at you! You look like the harvest came early and brought its best clothes.
else
  Nadia (happy): Very nice. Very you. The trunk will hear about this and sulk again.
end
@ actor belen_happy right
Belen (happy): I counted the guests. Forty-two. Forty-one people and {$s04002_goat}, who wasn't invited.
@ goout all
@ actor aurelio_serious right
@ playSound S04_Glass_Tap
Aurelio taps his glass. The table goes quiet. Somewhere, the goat stops chewing.
if $s04002_cellar == "stay"
  Aurelio (happy): Friends. Neighbours. People who have come for the food. This year the rain was rude...
  Aurelio (happy): ...and we came anyway. To the vines, who forgive us. And to whoever found us by accident, and stayed.
  The table roars. Kasimir cries into the bread. Aurelio looks up, finds me, and doesn't look away.
else
  Aurelio (serious): Friends. Neighbours. This year... this year the grapes...
  Me (thinking): He's stopping. Everyone is waiting. He's looking down at the table like it's the cellar floor.
  Me (happy): To the grapes!
  Aurelio (happy): To the grapes. And to the rain, and to the people who keep coming. That's the toast. Eat.
  It isn't long, and it isn't his grandmother's, but the table stands and cheers, and he's laughing.
end
@ goout all
-> S04_E002_Last

=== S04_E002_Last
@ scene PARTYWEAR terrace_night In
Late. The cousins have gone, the lanterns are burning low, and the last of the music is one guitar.
Me (thinking): The harvest starts at dawn. But the night isn't quite finished. Not yet.
@ optionGroup lastdance
@ optionPrices B
choose
  - me_flirty: Walk with Aurelio between the vines.
      set $s04002_partner = "aurelio"
      -> S04_E002_Aurelio
  - me_happy: Dance with Nadia under the fig tree.
      set $s04002_partner = "nadia"
      -> S04_E002_Nadia
  - *me_flirty: Climb the wall with Kasimir to watch the stars.
      set $s04002_partner = "kasimir"
      -> S04_E002_Kasimir
  - me_happy: Help Belen carry the last crate down to the cellar.
      set $s04002_partner = "belen"
      -> S04_E002_Belen
  - me_serious: Go to bed. The harvest starts at dawn.
      set $s04002_partner = "none"
      -> S04_E002_Dawn
end

=== S04_E002_Aurelio
@ scene PARTYWEAR garden_night In
@ actor aurelio_flirty right
Aurelio (flirty): I've never walked out here with anyone. The vines don't mind. They're very discreet.
if $s04002_asked == "aurelio"
  Aurelio (happy): You came down the steps when I asked you not to. I'm glad you never listen.
else
  Aurelio (happy): You found us by accident. I'd like it to stop being an accident.
end
@ couple aurelio player
Me (happy): Then let's not call it one.
Back at the table, Kasimir is drawing Belen a map of the stars on a napkin, and she is counting them.
@ coupleNoView kasimir belen
-> S04_E002_Dawn

=== S04_E002_Nadia
@ actor nadia_flirty right
Nadia (flirty): You dance like you read a map: lots of wrong turns, and somehow you always get somewhere good.
Me (happy): Is that a compliment?
Nadia (happy): From me it's a proposal. Of another dance. Don't get ideas. Get more ideas.
@ couple nadia player
Over by the wall, Kasimir is showing Belen the stars one by one. Belen is checking his arithmetic.
@ coupleNoView kasimir belen
-> S04_E002_Dawn

=== S04_E002_Kasimir
@ actor kasimir_flirty right
Kasimir (flirty): From up here you can see the lamps of all three chapels. I'm going to redraw the map. You'll be on it.
Me (surprised): On the map? Where?
Kasimir (happy): Right in the middle. A little star. It'll say: turn left here, and stay.
@ couple kasimir player
-> S04_E002_Dawn

=== S04_E002_Belen
@ scene PARTYWEAR cellar_night In
@ actor belen_embarrassed right
Belen (embarrassed): I could have carried it alone. I wanted to see if you'd offer. You did. I counted that too.
Me (happy): What's my score?
Belen (flirty): Higher than the candles. Don't tell Aurelio, he thinks he's winning.
@ couple belen player
-> S04_E002_Dawn

=== S04_E002_Dawn
@ scene DAYWEAR terrace_day In
Dawn, and the first baskets are already filling. The goat is wearing what's left of my hat.
if $s04002_partner == "none"
  Me (thinking): Last night, from my window, two shapes on the wall: Kasimir pointing at stars, Belen counting them.
  @ coupleNoView kasimir belen
  Me (thinking): I slept four hours and I've never felt so awake. Whatever happens next, I'm staying for it.
else
  Me (thinking): Four hours of sleep, sticky hands, and someone saving me a place in their row. I'm staying.
end
The cellar door stands open now, day and night. Somebody has written on it in chalk(MC) {$s04002_goat} WAS HERE.
