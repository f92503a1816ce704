// Villa Sunvara: Tides, episode 5, "The Regatta".
// Regatta day: an entry form signed by O makes the player skipper of Tobin's raft, the borrowed shirt may fly as
// its flag, a third crew member is picked, and out on the bay a rowing boat with a crew of one, entry twelve, races
// too. The player wins through the rocks, turns back for the rower's lost oar, or sails with the fleet. At the
// regatta ball in the beach house the player looks around on its map, gives the village gift and dances with the
// partner of the lantern swim. At midnight a storm builds over the point, and O asks for a meeting at high tide.
//
// Reads what the earlier episodes left: $s06001_male (for $MALE), $s06001_tower, $s06001_partner, $s06002_chair,
// $s06003_day, $s06003_raft, $s06003_casa, $s06003_clue, $s06003_swim, $s06003_date, $s06004_shirt, $s06004_gift,
// $s06004_red, and everyone's affinity.
//
// Read by the next episode:
//   $s06005_flag    what flew from the raft's mast: "shirt" (the borrowed shirt) or "towel" (a tea towel)
//   $s06005_crew    the third of the raft's crew: "ines", "lucan" or "soraya"
//   $s06005_race    how the race went: "won" (through the rocks, the premium choice), "helped" (turned back for the
//                   rower's oar) or "fleet" (seventh of twelve)
//   $s06005_ball    where the player went in the beach house at the ball: "kitchen" (the tide table), "lounge" (the
//                   guest book's new page) or "rooftop" (the light in the boathouse)
//   $s06005_dance   how the evening ended with the partner: "pier" (fireworks at the end of the pier, the premium
//                   choice), "crowd" or "steps"

=== S06_E005
tags: regatta

// Every line with two forms reads $MALE: it comes from the title on the first evening's place card.
set $MALE = $s06001_male == true
if $playername == null or $playername == ""
  set $playername = "Alex"
end
set $swimmer = trait("name", $s06003_swim)
@ scene DAYWEAR terrace_day In
@ playMusic S06_Music_Lanterns
Regatta day. By seven the bay is full of sails, and the terrace is full of Mireille.
@ actor mireille_excited right
Mireille (excited): Good morning, skipper! Today's list is laminated. Today is a laminated sort of day.
Me (surprised): Skipper?
if $s06003_date == "cliff"
  Me (thinking): I'm only just back from the cliff walk with {$swimmer}. Windswept, and O was right about the jumper.
else
  Me (thinking): Tonight is the night market with {$swimmer}. Before that, apparently, I'm a sailor.
end
Mireille (serious): This was under the front door at dawn. An entry form for the regatta, already filled in.
Mireille (serious): Villa Sunvara. Boat, the {$s06003_raft}. Crew of three. Skipper, {$playername}. Signed, O.
@ actor tobin_happy left
Tobin (happy): The {$s06003_raft} has a mast now. Did it last night. Couldn't sleep.
Me (thinking): I have never sailed anything bigger than a bath toy.
Tobin (serious): She's a raft with a sail. She's barely bigger than a bath toy. You'll be fine.
@ playSound S06_Phone_Buzz
svtext: Good morning, skipper. Did you bring the shirt? – O
if $s06004_shirt == "wear"
  @ tryOutfit_start DAYWEAR 5
  Me (thinking): Brought it? I'm wearing it again. Second day running. I won't be saying that out loud.
else
  Me (thinking): It's in my bag, still folded, corners neat. I brought it because O told me to. That's a worry.
end
Tobin (serious): A boat needs colours. A flag nobody else in the bay has.
Me (thinking): Blue linen, sleeves rolled, smelling faintly of lanterns. Nobody else has that.
choose
  - me_happy: Give Tobin the shirt for a flag.
      set $s06005_flag = "shirt"
      if $s06004_shirt == "wear"
        @ tryOutfit_end OFF
      end
      @ hideText
      @ delayMS 600
      Tobin ties the sleeves to the top of the mast. The shirt fills with wind and waves at the whole bay.
      if $s06003_swim == "tobin"
        Tobin (embarrassed): My shirt, on my mast. That's a lot of me in one boat.
      elif $s06003_swim == "lucan"
        Lucan (outscreen): My shirt is a flag! My shirt has never been so legendary!
      elif $s06003_swim == "soraya"
        Soraya (outscreen): My brother's shirt, up a mast. He'd have loved it. He always wanted to be seen from the sea.
      else
        Mireille (happy): A shirt of the house, flying for the house. I'm listing it as the house flag.
      end
  - me_serious: Keep the shirt. Offer a tea towel instead.
      set $s06005_flag = "towel"
      Tobin: A tea towel. It says Lemons of the Coast. Fine. We sail under lemons.
      Mireille (embarrassed): That's my good tea towel. I'll want it back. With a label.
end
@ goout all
-> S06_E005_Crew

=== S06_E005_Crew
@ scene SWIMWEAR beach_day In
Down on the beach the {$s06003_raft} bobs at the water's edge, proud as a yacht and about as wide as a door.
@ actor tobin_serious right
Tobin (serious): Crew of three. You, me and one more. Light, if possible. Not Dario.
Dario (outscreen): I heard that! I am not sailing anyway. I run the food tent. Somebody must feed the losers.
@ actor ines_excited left
Ines (excited): Take me. I've read the regatta rules, all forty pages, and found six loopholes. Seven after coffee.
Lucan (outscreen): Take me! I've been training! I was a lantern, so I'm basically a boat!
Soraya (outscreen): I can read the wind. It's like reading a book, except the pages keep blowing away.
choose
  - me_serious: Ines. Loopholes win races.
      set $s06005_crew = "ines"
      @ affinity ines 1 show
      Ines (flirty): Wise. Rule eleven says nothing about singing at the other boats. I've asked Dario for a song.
  - me_excited: Lucan. Somebody has to cheer.
      set $s06005_crew = "lucan"
      @ actor lucan_excited left
      @ affinity lucan 1 show
      Lucan (excited): Legendary! I promise I won't row. Nobody let me anywhere near an oar.
  - me_happy: Soraya. She'll read the wind.
      set $s06005_crew = "soraya"
      @ actor soraya_happy left
      @ affinity soraya 1 show
      Soraya (happy): I brought a book of knots. I can now tie eleven of them and untie four.
end
if $s06005_crew != "ines"
  Ines (outscreen): Fine. I'll ride with the harbour master and appeal the result from his boat.
end
Mireille (outscreen): Boats to the line! The harbour has a list, and we're on it! Number eleven!
Me (thinking): Eleven? Then who is number twelve?
@ goout all
-> S06_E005_Race

=== S06_E005_Race
@ scene SWIMWEAR bay_day In
@ playSound S06_Horn
The horn sounds. Twelve boats leap for the first buoy, and the {$s06003_raft} leaps with them, mostly forwards.
@ actor tobin_serious right
Tobin (serious): Wind's off the point. Keep her steady. Steady. That's not steady.
if $s06005_crew == "ines"
  @ actor ines_angry left
  Ines (angry): Boat seven is stealing our wind! I object! Can you object at sea? I'm objecting at sea!
elif $s06005_crew == "lucan"
  @ actor lucan_excited left
  Lucan (excited): We're moving! We're actually moving! Nobody told me boats were this legendary!
else
  @ actor soraya_serious left
  Soraya (serious): The wind turns at the point. A book about fishermen says so. I trust that book.
end
Out past the buoys, a little rowing boat with a crew of one is racing too, and keeping up.
Me (surprised): Number twelve. A rowing boat, in a sailing race.
if $s06003_clue == "boat"
  Me (thinking): The little light I saw from the roof. The one rowing towards the villa's dock at night.
elif $s06003_day == "beach"
  Me (thinking): The key on the beach house hook said Rowing Boat. There it is, at last.
else
  Me (thinking): Whoever is rowing is wearing a sun hat pulled right down, and rowing like they know the bay.
end
@ playSound S06_Splash
A wave slaps the rowing boat by the rocks at the point. An oar spins away from it across the water.
Tobin (serious): Gap inside the rocks. Narrow. We'd win. Or we go back for that oar. We can't do both.
@ optionGroup race
@ optionPrices B
choose
  - *me_excited: Cut inside the rocks and take the lead.
      set $s06005_race = "won"
      @ hideText
      @ delayMS 900
      The {$s06003_raft} slips between the rocks with a hand's width to spare. Tobin doesn't breathe for a minute.
      Tobin (happy): Good hands. Very good hands.
      @ affinity tobin 1 show
      As you pass, the rower lifts the one oar left like a salute, and turns for the old boathouse on the point.
  - me_serious: Turn back for the rowing boat and its oar.
      set $s06005_race = "helped"
      Tobin (happy): Right answer.
      @ affinity tobin 1 show
      You lean over the side, fish out the oar and hold it out. A hand in a sailing glove takes it.
      Under the hat, a smile you could swear you've seen before. Then the rower turns for the boathouse on the point.
  - me_happy: Stay with the fleet and enjoy the ride.
      set $s06005_race = "fleet"
      Me (happy): We're not here to win. We're here to float, with dignity, in the general direction of the finish.
      By the time you round the buoy, the rowing boat has gone behind the point, oar or no oar.
end
@ goout all
-> S06_E005_Prize

=== S06_E005_Prize
@ scene DAYWEAR beach_day In
The prizes are given out on the beach, between the food tent and a brass band that only knows one march.
@ actor mireille_excited right
if $s06005_race == "won"
  Mireille (excited): First! The {$s06003_raft} came first! I'm putting the cup on the list. I'm putting the list in the cup.
elif $s06005_race == "helped"
  Mireille (happy): Last, and the whole beach clapped. The harbour master gave us a ribbon for good seamanship.
  Mireille (serious): He gave Tobin a look for everything else.
else
  Mireille (happy): Seventh of twelve! Right in the middle. Nobody can say we showed off. Nobody can say anything.
end
@ actor dario_happy left
Dario (happy): Grilled sardines for the crew! I sang to every one of them. They died happy. Well, earlier, but happy.
Ines (outscreen): Point of order. Number twelve never crossed the line. I've lodged an appeal on its behalf.
Dario (flirty): She has been appealing all day. I find it very appealing.
Ines (outscreen): Stop it. Stop it a little less.
@ goout dario
@ actor soraya_suspicious left
Soraya (suspicious): I asked the harbour master about number twelve. It's not on his list. He's never heard of it.
Mireille (surprised): Not on the list? How can a boat be in a race and not on the list?
@ playSound S06_Phone_Buzz
if $s06005_race == "won"
  svtext: Congratulations, skipper. Inside the rocks, just like the old days. – O
  Me (surprised): The old days? What old days? I've been here five days!
elif $s06005_race == "helped"
  svtext: Thank you for the oar. You haven't changed a bit. – O
  Me (surprised): Haven't changed since when? We've never even met. Have we?
else
  svtext: Seventh is a fine place to watch from. I was watching too. – O
  Me (suspicious): Watching from a rowing boat with one oar. O is an odd sort of spy.
end
Mireille (serious): Ball at the beach house, eight o'clock. Item one, dress up. Item two, nobody falls in the sea.
@ goout all
-> S06_E005_Dress

=== S06_E005_Dress
@ scene EVENINGWEAR bedroom_night In
if $s06001_tower
  Me (thinking): From the tower balcony the beach house is already lit, end to end, like a ship in a bottle.
else
  Me (thinking): The water heater hums the march the brass band played. It only knows one too.
end
if $s06004_red == "bought"
  Me (thinking): Something red, O said yesterday. The red outfit has waited all day on the door for tonight.
elif dressClass("elegant")
  Me (thinking): Ines liked my evening clothes last night. A ball asks for more. Let's see what the wardrobe can do.
else
  Me (thinking): Something grander for the ball, Ines said. Let's see what the wardrobe can do.
end
@ closet EVENINGWEAR
@ playerDress
-> S06_E005_Ball

=== S06_E005_Ball
@ scene EVENINGWEAR beach_lanterns_night In
@ playMusic S06_Music_Lanterns
The beach house glows from the sand to the roof. Somewhere inside, the brass band is learning a second tune.
@ actor ines_happy right
if dressClass("elegant")
  Ines (happy): Now that is a ball outfit. I'd put it in writing, and I'm never wrong in writing.
  @ dressUsed
else
  Ines (serious): Brave. Understated. Some would say under-dressed. I would, but I'm off duty.
end
if $s06005_flag == "shirt"
  Ines (flirty): And the shirt flew all day from the mast. Half the bay is asking whose it is.
end
@ goout all
Me (thinking): Three floors, one band, and one rowing boat tied up at the point. Where do I start?
@ openVilla night false openCasa
choose
  - Kitchen: DARIO, INES
      set $s06005_ball = "kitchen"
      -> S06_E005_Kitchen
  - Lounge: MIREILLE, SORAYA
      set $s06005_ball = "lounge"
      -> S06_E005_Lounge
  - &Rooftop: LUCAN, TOBIN
      set $s06005_ball = "rooftop"
      -> S06_E005_Rooftop
end

=== S06_E005_Kitchen
@ scene EVENINGWEAR kitchen_night In
@ actor dario_happy right
Dario (happy): Tonight I cook a fish. Nobody has warned anybody about this fish. I checked. I asked it.
@ actor ines_happy left
if $s06003_casa == "kitchen"
  Ines (happy): He promised me this fish the night of the lanterns. He keeps his promises. It's unsettling.
else
  Ines (happy): He is cooking me a fish. It's the most romantic threat anybody has ever made me.
end
Ines (suspicious): Look at the fridge. Somebody has pinned up a tide table. Tomorrow's high tide is circled.
if $s06003_clue == "list"
  Me (thinking): Six o'clock tomorrow evening, circled twice, in the same handwriting as the shopping list.
else
  Me (thinking): Six o'clock tomorrow evening, circled twice, in the same neat hand as the invitation.
end
@ affinity dario 1 show
Dario (serious): Whoever O is, they plan ahead and they circle things. I respect that. I resent it, but I respect it.
-> S06_E005_Dance

=== S06_E005_Lounge
@ scene EVENINGWEAR lounge_night In
@ actor soraya_happy right
Soraya (happy): The guest book is back under its cushion. Somebody has written in it since the lantern party.
@ actor mireille_surprised left
Mireille (surprised): Today's date. Back this summer, as promised. O. And a little drawing of a rowing boat.
if $s06003_clue == "guestbook"
  Soraya (serious): Ten summers of blank pages, and now this. O kept a promise ten years late.
end
if $s06002_chair == "card"
  Me (thinking): I take the place card from my pocket and hold it beside the page. The same hand. Of course it is.
end
@ affinity soraya 1 show
Mireille (happy): I've signed under it. Back next summer too, Mireille. I've never been so sure of an item.
-> S06_E005_Dance

=== S06_E005_Rooftop
@ scene EVENINGWEAR rooftop_night In
@ actor lucan_happy right
Lucan (happy): The band stole my song! They're playing it downstairs! Both of my songs, actually. Same song.
@ actor tobin_serious left
Tobin (serious): Telescope. Look at the point.
Me (surprised): The old boathouse. There's a light in it, and the rowing boat is tied up outside.
Tobin (serious): And look past it. Out to sea.
Me (thinking): A long grey wall of cloud, low on the water, with the last of the sun going out behind it.
Tobin: Storm. Tomorrow. About high tide.
@ affinity tobin 1 show
Lucan (excited): A storm! A mystery! A ball! This is the most legendary week of my life.
-> S06_E005_Dance

=== S06_E005_Dance
@ scene EVENINGWEAR beach_lanterns_night In
The band has learnt its second tune. It sounds a lot like the first, slower, and nobody minds.
if $s06003_swim == "mireille"
  @ actor mireille_embarrassed right
  Mireille (embarrassed): There you are. I put you on my dance card. It's a list. You knew it would be a list.
elif $s06003_swim == "lucan"
  @ actor lucan_flirty right
  Lucan (flirty): I can't sail, I can't row, but I can dance. Mostly in circles. Circles are a direction.
elif $s06003_swim == "soraya"
  @ actor soraya_embarrassed right
  Soraya (embarrassed): I don't really dance. I've read about it. The books make it sound easy.
else
  @ actor tobin_happy right
  Tobin (happy): Don't dance much. Fixed the band's music stand, though. They owe me one song.
end
if $s06004_gift == "flowers"
  Me (happy): I give {$swimmer} the flowers from the village. They've had a long day too, but they're still smiling.
elif $s06004_gift == "bracelet"
  Me (happy): I give {$swimmer} the shell bracelet. It rattles in time with the band, which is more than the band does.
elif $s06004_gift == "shades"
  Me (happy): I give {$swimmer} the sunglasses. At night. They're promised to the sunrise. Very glamorous. Very dark.
elif $s06004_gift == "pearls"
  Me (happy): I give {$swimmer} the pearls. Too much, for a shirt and a swim. Then I see their face. Not too much.
elif $s06004_gift == "perfume"
  Me (happy): I give {$swimmer} the lemon-blossom perfume. Now the whole summer fits in a pocket.
else
  Me (happy): I give {$swimmer} a lemon from the garden. It's a thank-you. Lemons always feel right.
end
@ affinity $s06003_swim 1 show
@ optionGroup dance
@ optionPrices E
choose
  - *me_flirty: Take {$swimmer} to the end of the pier, for the fireworks.
      set $s06005_dance = "pier"
      @ hideText
      @ playSound S06_Fireworks
      @ delayMS 1200
      The first rocket goes up from the point, then twenty more. Gold, coral and blue, over the whole black bay.
      Me (happy): Just the two of us, the end of the pier, and the sky going off like a party that got out of hand.
      @ affinity $s06003_swim 1 show
  - me_happy: Dance with {$swimmer} in the crowd, badly and happily.
      set $s06005_dance = "crowd"
      Me (happy): We tread on Ines, then on Dario, then on each other. Nobody has ever danced worse, or had more fun.
  - me_idle: Sit on the steps with {$swimmer} and just talk.
      set $s06005_dance = "steps"
      Me (happy): We sit on the steps with our shoes off and talk until the band packs up. About everything but O.
end
@ goout all
-> S06_E005_Storm

=== S06_E005_Storm
@ scene EVENINGWEAR beach_night In
Midnight. The wind turns all at once. The lanterns along the sand start to swing.
@ actor mireille_serious right
Mireille (serious): Everybody back up to the villa! Item three, nobody gets blown into the sea. It's a new item.
@ actor tobin_serious left
Tobin (serious): I'll bring the {$s06003_raft} up the beach. Storm's early.
@ goout all
if $s06003_date == "market"
  Me (thinking): So much for the night market after the ball. I owe {$swimmer} a grilled corn, and O owes me an explanation.
end
@ playSound S06_Phone_Buzz
svtext: Tomorrow at high tide, six o'clock, the boathouse on the point. Come alone, {$playername}. – O
@ delayMS 600
@ playSound S06_Phone_Buzz
svtext: It's time you knew why you're really here. – O
Me (thinking): Alone, in a storm, to a boathouse. Every one of Soraya's books says that's a terrible idea.
Me (thinking): I'm going, obviously.
@ narratorBackground start
Up at the villa, the shutters bang one by one, and Mireille counts them as they go.
Out on the point, a single light burns in the old boathouse until long after midnight.
And far out at sea, the storm everyone saw coming rolls in towards the bay, in no hurry at all.
@ narratorBackground end
Me (thinking): High tide. Six o'clock. Whoever you are, O, I'll be there.
